#include "stage/BlurTextureGen.h"

#include <cmath>

#include "platform/gfx/ImageOps.h"

namespace Quillora::GamePlay {

Platform::TexturePtr BlurTextureGen::GenerateBlurredTexture(const Platform::Texture& source) const {
    const float widthMod = 1.f / static_cast<float>(1 << downsample);
    // A seven-tap Gaussian whose taps are `spread` texels apart reaches three spreads either
    // side; a box of that radius, run as separable passes, gives the same softness.
    const float reach = blurType == 0 ? 3.f : 4.f;
    Platform::Bitmap small = Platform::ImageOps::Resize(source.pixels(), std::max(1, source.width() >> downsample),
                                                        std::max(1, source.height() >> downsample));
    for (int i = 0; i < blurIterations; ++i) {
        const float spread = blurSize * widthMod + static_cast<float>(i);
        const int radius = std::max(1, static_cast<int>(std::lround(spread * reach)));
        Platform::ImageOps::BlurInPlace(small, radius, 1);
    }
    return Platform::Texture::FromImage(std::move(small));
}

}  // namespace Quillora::GamePlay
