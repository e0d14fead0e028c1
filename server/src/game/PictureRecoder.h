#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quillora::server::game {

// Turns an uploaded PNG or JPEG into a fresh JPEG of the same pixels, so that nothing of the
// uploaded file but its picture is ever stored or served (no metadata, no trailing data, no
// polyglot files). The size is read from the header before decoding and bounded.
class PictureRecoder {
public:
    struct Limits {
        std::size_t maxBytes = 2 * 1024 * 1024;
        int maxSide = 4096;
    };
    enum class Failure { None, TooLarge, NotAPicture };

    static std::optional<std::string> ToJpeg(const std::string& bytes, const Limits& limits, Failure& failure);
};

} // namespace quillora::server::game
