#pragma once

#include <cstddef>
#include <string>

namespace quillora::server::game {

// What a user name may be, at sign-up and at a rename: at most
// MAX_USERNAME bytes, printable, free of markup.
inline constexpr size_t MAX_USERNAME = 30;

inline bool PrintableName(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '{' || c == '}')
            return false;
    return true;
}

} // namespace quillora::server::game
