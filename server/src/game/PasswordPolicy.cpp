#include "game/PasswordPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace quillora::server::game {

namespace {
// The head of the published lists of leaked passwords, eight characters or longer (shorter
// ones fail the length rule anyway). Compared without regard to case.
constexpr std::array<std::string_view, 60> COMMON = {"password", "password1", "password12", "password123", "12345678", "123456789",
    "1234567890", "qwertyuiop", "qwerty123", "qwerty12", "1q2w3e4r", "1q2w3e4r5t", "iloveyou", "sunshine", "princess", "football",
    "baseball", "welcome1", "welcome123", "abc12345", "abcd1234", "11111111", "00000000", "88888888", "87654321", "12341234", "superman",
    "starwars", "trustno1", "passw0rd", "p@ssw0rd", "p@ssword", "letmein1", "letmein123", "whatever", "dragon123", "monkey123", "computer",
    "internet", "michelle", "jennifer", "1qaz2wsx", "zaq12wsx", "qazwsxedc", "asdfghjkl", "zxcvbnm1", "changeme", "master123", "shadow12",
    "admin123", "administrator", "iloveyou1", "charlie1", "freedom1", "loveyou1", "hello123", "q1w2e3r4", "a1b2c3d4", "aaaaaaaa",
    "secret123"};
} // namespace

bool PasswordPolicy::IsCommon(const std::string& password)
{
    std::string lower = password;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(COMMON.begin(), COMMON.end(), std::string_view(lower)) != COMMON.end();
}

const char* PasswordPolicy::Check(const std::string& password)
{
    // A password of blanks only is as good as none.
    if (password.size() < MIN_LENGTH || password.size() > MAX_LENGTH || password.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
        return "PASSWORD_INVALID";
    if (IsCommon(password))
        return "PASSWORD_TOO_COMMON";
    return nullptr;
}

} // namespace quillora::server::game
