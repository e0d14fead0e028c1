#pragma once

#include "platform/render/DrawList.h"

namespace Platform {

// An axis-aligned quad of `tex` at (x, y), the shape most renderer tests draw.
inline DrawCmd Quad(TexturePtr tex, float x, float y, float w, float h, Color tint = Color::White()) {
    DrawCmd c;
    c.texture = std::move(tex);
    c.textureVersion = c.texture ? c.texture->version() : 0;
    c.quad[0] = {x, y};
    c.quad[1] = {x + w, y};
    c.quad[2] = {x + w, y + h};
    c.quad[3] = {x, y + h};
    c.color = tint;
    return c;
}

}  // namespace Platform
