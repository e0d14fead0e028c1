#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"

namespace Platform {

// Reading and writing PNG and JPEG pictures (SDL2_image). Failures come back as values with
// a message, never as exceptions, so a broken download shows a placeholder instead of a crash.
class ImageCodec {
public:
    // Decodes any format SDL2_image knows (PNG, JPEG, ...) into RGBA8.
    static std::optional<Bitmap> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Bitmap> DecodeFile(const std::string& path, std::string* error = nullptr);

    static std::optional<std::vector<uint8_t>> EncodePng(const Bitmap& image, std::string* error = nullptr);
    // quality 0..100
    static std::optional<std::vector<uint8_t>> EncodeJpeg(const Bitmap& image, int quality = 90,
                                                         std::string* error = nullptr);
    static bool SavePng(const Bitmap& image, const std::string& path, std::string* error = nullptr);
    static bool SaveJpeg(const Bitmap& image, const std::string& path, int quality = 90,
                         std::string* error = nullptr);
};

}  // namespace Platform
