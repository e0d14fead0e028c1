#pragma once

#include <functional>
#include <string>

#include "platform/gfx/Texture.h"

namespace Quillora::Helpers {

// Pictures of the promotion, fetched through the asset cache under "promote_ui_<kind>_" +
// the URL's file name.
class PromoteAssets {
public:
    static constexpr const char* ICON = "icon";
    static constexpr const char* BACK = "back";
    static constexpr const char* LOGO = "logo";

    static std::string KeyFor(const std::string& kind, const std::string& url);
    // `done` gets the sprite, or nullptr when the fetch failed.
    static void Fetch(const std::string& kind, const std::string& url, std::function<void(Platform::SpritePtr)> done);
};

}  // namespace Quillora::Helpers
