/*
 * Paints two small bitmaps pixel by pixel, with their whole shape held in alpha, and turns each
 * into a texture on the first call of its accessor. Later calls return a reference to the same
 * function-local static.
 */
#include "platform/world/ParticleTextures.h"

#include <algorithm>
#include <cmath>

namespace Platform::ParticleTextures {

namespace {

void SetWhite(Bitmap& img, int x, int y, float alpha) {
    uint8_t* px = img.Row(y) + x * 4;
    px[0] = px[1] = px[2] = 255;
    px[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
}

TexturePtr MakeSoftDot() {
    constexpr int kSize = 64;
    Bitmap img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2.f - 1.f;
            const float dy = (y + 0.5f) / kSize * 2.f - 1.f;
            const float r2 = dx * dx + dy * dy;
            // Squaring makes the fade flatten out as it meets the rim: halfway out r2 is 0.25 and
            // alpha 0.5625, and the corners beyond the circle stay 0.
            const float falloff = r2 >= 1.f ? 0.f : (1.f - r2) * (1.f - r2);
            SetWhite(img, x, y, falloff);
        }
    return Texture::FromImage(std::move(img));
}

TexturePtr MakeStreak() {
    constexpr int kWidth = 8, kHeight = 64;
    Bitmap img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float across = 1.f - std::fabs((x + 0.5f) / kWidth * 2.f - 1.f);
            // Half a sine wave over the height: nearly 0 in the first and last rows, close to 1 in
            // the middle.
            const float along = std::sin((y + 0.5f) / kHeight * 3.14159265f);
            SetWhite(img, x, y, across * along);
        }
    return Texture::FromImage(std::move(img));
}

}  // namespace

const TexturePtr& SoftDot() {
    static const TexturePtr tex = MakeSoftDot();
    return tex;
}

const TexturePtr& Streak() {
    static const TexturePtr tex = MakeStreak();
    return tex;
}

}  // namespace Platform::ParticleTextures
