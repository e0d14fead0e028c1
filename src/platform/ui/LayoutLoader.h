#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/gfx/Texture.h"

namespace Platform {

struct LayoutResult {
    std::unique_ptr<GameObject> root;
    std::string error;  // "layouts/home.json: children[2].components[0].color: expected a colour"
    explicit operator bool() const { return root != nullptr; }
};

// Builds object trees from the layout files under assets/layouts/ (one per screen):
//   {"name", "active", "rect": {"anchorMin":[x,y], "anchorMax", "pivot", "pos", "size", "scale"},
//    "components": [{"type": "Image", ...}], "children": [...], "template": "other-layout"}
// A node with "template" starts as a copy of that layout's root; its own name, active flag,
// rect members, components and children are applied on top. Any error stops the build and
// names the file and the JSON path.
class LayoutLoader {
public:
    using SpriteProvider = std::function<SpritePtr(const std::string& name)>;

    // Where the app finds its pictures; procedural "@…" sprites need no provider.
    static void SetSpriteProvider(SpriteProvider provider);
    static const SpriteProvider& spriteProvider();
    // Folder of the layout files (default <assets>/layouts).
    static void SetLayoutsDir(std::string dir);
    static const std::string& layoutsDir();

    // Loads "<layoutsDir>/<name>.json".
    static LayoutResult Load(std::string_view name);
    // Builds from text; `fileLabel` names the source in errors.
    static LayoutResult LoadFromString(std::string_view jsonText, std::string_view fileLabel);
};

}  // namespace Platform
