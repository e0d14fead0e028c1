#pragma once

#include "platform/gfx/Texture.h"

namespace Quillora::GamePlay {

// Makes the blurred copy of a background: downsampled by 2^downsample, then blurred in
// blurIterations rounds that reach a little further each time. Run once per background
// change; the copy is shown scaled up by 2^downsample so that it covers the sharp picture.
class BlurTextureGen {
public:
    float blurSize = 3.f;
    int blurIterations = 2;
    // 0: standard passes; anything else: the alternative, slightly wider passes.
    int blurType = 0;
    static inline int downsample = 1;

    Platform::TexturePtr GenerateBlurredTexture(const Platform::Texture& source) const;
};

}  // namespace Quillora::GamePlay
