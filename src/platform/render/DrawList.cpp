/*
 * Compares recorded quads exactly, textures by object identity and version rather than by pixels;
 * the clip rectangle counts only when both are clipped.
 */
#include "platform/render/DrawList.h"

namespace Platform {

bool DrawCmd::operator==(const DrawCmd& o) const {
    if (texture.get() != o.texture.get() || textureVersion != o.textureVersion) return false;
    if (!(uv == o.uv) || !(color == o.color) || clipped != o.clipped) return false;
    if (clipped && !(clip == o.clip)) return false;
    for (int i = 0; i < 4; ++i)
        if (!(quad[i] == o.quad[i])) return false;
    return true;
}

}  // namespace Platform
