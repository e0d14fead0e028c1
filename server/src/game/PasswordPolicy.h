#pragma once

#include <cstddef>
#include <string>

namespace quillora::server::game {

// What a new password must be: long enough, not too long for the hasher, and not one of the
// passwords every guessing list starts with.
class PasswordPolicy {
public:
    static constexpr std::size_t MIN_LENGTH = 8;
    static constexpr std::size_t MAX_LENGTH = 128;

    // The message key of the first rule broken, or nullptr when the password is acceptable.
    static const char* Check(const std::string& password);
    static bool IsCommon(const std::string& password);
};

} // namespace quillora::server::game
