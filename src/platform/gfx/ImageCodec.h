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
    // The largest picture decoded: 4096×4096 pixels (64 MiB as RGBA), no side over 8192.
    // A few hundred kilobytes of PNG can declare gigabytes of pixels; the header is read first.
    static constexpr int64_t MAX_PIXELS = int64_t(4096) * 4096;
    static constexpr int MAX_SIDE = 8192;

    struct Size {
        int width = 0;
        int height = 0;
    };
    // Width and height from the header of a PNG, JPEG, GIF, BMP or WebP picture, without
    // decoding it; nullopt for any other or a truncated header.
    static std::optional<Size> ReadSize(std::span<const uint8_t> bytes);
    // Nullopt when the header can be read and the picture is within the limits; else why not.
    static std::optional<std::string> CheckSize(std::span<const uint8_t> bytes);

    // Decodes PNG, JPEG, GIF, BMP or WebP into RGBA8 after checking its declared size.
    static std::optional<Bitmap> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Bitmap> DecodeFile(const std::string& path, std::string* error = nullptr);

    static std::optional<std::vector<uint8_t>> EncodePng(const Bitmap& image, std::string* error = nullptr);
    // quality 0..100
    static std::optional<std::vector<uint8_t>> EncodeJpeg(const Bitmap& image, int quality = 90,
                                                          std::string* error = nullptr);
    static bool SavePng(const Bitmap& image, const std::string& path, std::string* error = nullptr);
    static bool SaveJpeg(const Bitmap& image, const std::string& path, int quality = 90, std::string* error = nullptr);
};

}  // namespace Platform
