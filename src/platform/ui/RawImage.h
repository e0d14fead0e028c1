#pragma once

#include "platform/gfx/Texture.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// A texture (video frames, render targets, downloaded pictures) with its own UV rectangle,
// normalised and y down like DrawCmd UVs.
class RawImage : public ComponentT<RawImage, Graphic> {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(DrawContext& ctx) override;
};

}  // namespace Platform
