/*
 * Collects layers in `rt` between Setup and Finish, bottom layer first; missing or empty pictures,
 * and ones applied outside that span, are skipped.
 */
#include "dressup/TextureMerger.h"

#include "dressup/GfxHelper.h"
#include "platform/gfx/ImageOps.h"

namespace Assets::Scripts::DressUp {

void TextureMerger::ApplyTexture(const Platform::TexturePtr& texture) {
    if (!ready_ || !texture || texture->pixels().empty()) return;
    if (!rt) {
        rt = texture->pixels();
        return;
    }
    const Platform::Bitmap& top = texture->pixels();
    if (top.width == rt->width && top.height == rt->height) GfxHelper::AlphaOver(*rt, top);
    else GfxHelper::AlphaOver(*rt, Platform::ImageOps::Resize(top, rt->width, rt->height));
}

Platform::TexturePtr TextureMerger::Finish() {
    ready_ = false;
    if (!rt) return nullptr;
    auto texture = Platform::Texture::FromImage(std::move(*rt));
    // Moving from the optional's value leaves it engaged; the reset makes a second Finish return
    // none.
    rt.reset();
    return texture;
}

}  // namespace Assets::Scripts::DressUp
