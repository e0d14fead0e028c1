#pragma once

#include "platform/engine/PackedSprites.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"

namespace Quillora::Account {

// The built-in logo with its own proportions applied to the logo's aspect fitter.
inline void ShowLogo(Platform::Image* logo) {
    if (!logo) return;
    logo->sprite = Platform::PackedSprites::Load("Default/logo");
    if (!logo->sprite || logo->sprite->rect.height <= 0) return;
    if (auto* f = logo->gameObject()->GetComponent<Platform::AspectRatioFitter>())
        f->aspectRatio = logo->sprite->rect.width / logo->sprite->rect.height;
}

}  // namespace Quillora::Account
