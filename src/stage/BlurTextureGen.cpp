#include "stage/BlurTextureGen.h"

#include <cmath>

#include "platform/gfx/ImageOps.h"

namespace Quillora::GamePlay {

namespace {

struct BlurSettings {
    float blurSize;
    int blurIterations;
    int blurType;
    int downsample;
};

Platform::Bitmap BlurDownsampled(const Platform::Bitmap& full, const BlurSettings& b) {
    const float widthMod = 1.f / static_cast<float>(1 << b.downsample);
    // A seven-tap Gaussian whose taps are `spread` texels apart reaches three spreads either
    // side; a box of that radius, run as separable passes, gives the same softness.
    const float reach = b.blurType == 0 ? 3.f : 4.f;
    Platform::Bitmap small = Platform::ImageOps::Resize(full, std::max(1, full.width >> b.downsample),
                                                        std::max(1, full.height >> b.downsample));
    for (int i = 0; i < b.blurIterations; ++i) {
        const float spread = b.blurSize * widthMod + static_cast<float>(i);
        const int radius = std::max(1, static_cast<int>(std::lround(spread * reach)));
        Platform::ImageOps::BlurInPlace(small, radius, 1);
    }
    return small;
}

}  // namespace

Platform::TexturePtr BlurTextureGen::GenerateBlurredTexture(const Platform::Texture& source) const {
    const BlurSettings settings{blurSize, blurIterations, blurType, downsample};
    if (source.reloadable() && !source.resident()) {
        // A background not decoded yet: the blurred copy is made on the decoder's worker from
        // the same file when it is first drawn, never on the main thread.
        return Platform::Texture::FromSource(
            std::max(1, source.width() >> downsample), std::max(1, source.height() >> downsample),
            [decode = source.source(), settings](std::string& error) -> std::optional<Platform::Bitmap> {
                std::optional<Platform::Bitmap> full = decode(error);
                if (!full) return std::nullopt;
                return BlurDownsampled(*full, settings);
            });
    }
    return Platform::Texture::FromImage(BlurDownsampled(source.pixels(), settings));
}

}  // namespace Quillora::GamePlay
