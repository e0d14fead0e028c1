/*
 * Builds a cache key from a picture's URL and loads the sprite once the asset cache has the file.
 */
#include "rewards/PromoteAssets.h"

#include "cache/AssetCache.h"

namespace Quillora::Helpers {

// The query and fragment go first, so a slash inside them is not taken for a path separator: kind
// "logo" with "a/b/pic.png?v=1/2" gives "promote_ui_logo_pic.png".
std::string PromoteAssets::KeyFor(const std::string& kind, const std::string& url) {
    std::string name = url.substr(0, url.find_first_of("?#"));
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    return "promote_ui_" + kind + "_" + name;
}

void PromoteAssets::Fetch(const std::string& kind, const std::string& url,
                          std::function<void(Platform::SpritePtr)> done) {
    // Here the callback runs before Fetch returns.
    if (url.empty() || !AssetCache::Instance) {
        if (done) done(nullptr);
        return;
    }
    const std::string key = KeyFor(kind, url);
    AssetCache::Instance->EnqueueOneResAndWait(key, url, [key, done](bool ok) {
        Platform::SpritePtr sprite = ok && AssetCache::Instance ? AssetCache::Instance->LoadSprite(key) : nullptr;
        if (done) done(sprite);
    });
}

}  // namespace Quillora::Helpers
