#pragma once

#include <string>

#include "platform/gfx/Texture.h"

namespace Platform {

// Sprites packed with the application ("Default/logo"), decoded once and shared;
// procedural ones ("@rounded:24") come from the UI's sprite maker.
class PackedSprites {
public:
    static SpritePtr Load(const std::string& name);
    // Points the layout loader at this provider.
    static void Install();
    static void Clear();
};

}  // namespace Platform
