/*
 * Fills a gallery tile from one response item and keeps it in step with the asset cache. An
 * unlocked item goes through Download, whose success callback has ShowCached read the sprite back
 * from the cache, while a locked item only changes the tile's look. The cache key computed from
 * the address ties the download, the display and the full-size viewer together.
 */
#include "home/DisplayPicture.h"

#include "app/NetErrorPopupScreen.h"
#include "app/UiFind.h"
#include "cache/AssetCache.h"
#include "home/PicturePageScreen.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace Quillora::Home {

void DisplayPicture::Bind() {
    // Awake and DisplayPictureData both call this in either order, so the flag makes the second
    // call a no-op.
    if (bound_) return;
    bound_ = true;
    auto* root = gameObject();
    txtName = UI::FindPart<Platform::Text>(root, "Name");
    imgGameBg = UI::FindPart<Platform::Image>(root, "Frame/Picture");
    imgLock = UI::FindPart<Platform::Image>(root, "Lock");
    aspectRatio = UI::FindPart<Platform::AspectRatioFitter>(root, "Frame/Picture");
}

void DisplayPicture::Awake() {
    Bind();
    auto* root = gameObject();
    Platform::Handle<DisplayPicture> self(this);
    if (auto* b = root->GetComponent<Platform::Button>())
        b->onClick.AddListener([self] {
            if (self) self->ImageViewClickEvent();
        });
}

void DisplayPicture::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(txtName);
    remap.Fix(imgGameBg);
    remap.Fix(imgLock);
    remap.Fix(aspectRatio);
}

std::string DisplayPicture::CacheKey(const std::string& url) {
    // The query and fragment are cut first, so a slash inside them is not taken for the path's
    // last one: "art/cat.png?v=a/b" becomes "art/cat.png" and yields "picture_ui_back_cat.png".
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto slash = path.rfind('/');
    return CACHE_KEY_PREFIX + (slash == std::string::npos ? path : path.substr(slash + 1));
}

void DisplayPicture::DisplayPictureData(const PicturePageResponse::Items& item) {
    // A tile may be filled before it wakes (its grid hidden): find the parts here too.
    Bind();
    if (txtName) txtName->text = item.name;
    unlocked = item.unlocked;
    if (item.unlocked) {
        if (imgLock) imgLock->gameObject()->SetActive(false);
        // Undoes the black tint that an earlier locked fill of the same tile may have left.
        if (imgGameBg) imgGameBg->color = Platform::Color::White();
        imageUrl = item.media;
        Download();
    } else {
        // An empty address, together with the cleared flag, makes ImageViewClickEvent ignore taps.
        imageUrl.clear();
        if (imgGameBg) {
            imgGameBg->sprite = nullptr;
            imgGameBg->color = Platform::Color::Black();
        }
        if (imgLock) imgLock->gameObject()->SetActive(true);
    }
}

void DisplayPicture::Download() {
    auto* cache = Helpers::AssetCache::Instance.Get();
    if (!cache) {
        Platform::LogError("gallery: no asset cache to download " + imageUrl);
        return;
    }
    Platform::Handle<DisplayPicture> self(this);
    cache->EnqueueOneResAndWait(
        CacheKey(imageUrl), imageUrl,
        [self](bool ok) {
            // The tile may be destroyed before the download answers; the handle then tests false
            // and nothing is touched.
            if (!self) return;
            if (ok) {
                self->ShowCached();
                return;
            }
            // The picture stays unshown until the player retries.
            if (auto* popup = UI::NetErrorPopupScreen::Instance.Get()) {
                // Retry runs Download again, so another failure brings the popup back.
                popup->AddRetry([self] {
                    if (self) self->Download();
                });
                popup->OpenPopup();
            }
        },
        false);
}

void DisplayPicture::ShowCached() {
    auto* cache = Helpers::AssetCache::Instance.Get();
    auto sprite = cache ? cache->LoadSprite(CacheKey(imageUrl)) : nullptr;
    if (!sprite || !imgGameBg) return;
    // A 300 by 200 sprite gives 1.5; a sprite of zero height leaves the ratio as it was instead of
    // dividing by zero.
    if (aspectRatio && sprite->size().y > 0) aspectRatio->aspectRatio = sprite->size().x / sprite->size().y;
    imgGameBg->sprite = sprite;
}

void DisplayPicture::ImageViewClickEvent() {
    if (!unlocked || imageUrl.empty()) return;
    if (auto* screen = PicturePageScreen::instance.Get()) screen->OpenViewer(CacheKey(imageUrl));
}

}  // namespace Quillora::Home
