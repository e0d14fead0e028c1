#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

// CPU pixels, RGBA 8 bits per channel, rows top to bottom, straight (not premultiplied) alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = Color::Clear());
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* Row(int y) { return rgba.data() + static_cast<size_t>(y) * width * 4; }
    const uint8_t* Row(int y) const { return rgba.data() + static_cast<size_t>(y) * width * 4; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
};

}  // namespace Platform
