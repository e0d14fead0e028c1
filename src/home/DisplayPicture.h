#pragma once

#include <string>

#include "home/PicturePageResponse.h"
#include "platform/core/Component.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillora::Home {

// One tile of the gallery: an unlocked picture is downloaded once (it never expires) and
// opens full size when tapped; a locked one is a black tile with a lock and is never fetched.
class DisplayPicture : public Platform::ComponentT<DisplayPicture> {
public:
    static constexpr const char* CACHE_KEY_PREFIX = "picture_ui_back_";

    Platform::Handle<Platform::Text> txtName;
    Platform::Handle<Platform::Image> imgGameBg;
    Platform::Handle<Platform::Image> imgLock;
    Platform::Handle<Platform::AspectRatioFitter> aspectRatio;
    std::string imageUrl;
    bool unlocked = false;

    void DisplayPictureData(const PicturePageResponse::Items& item);
    void ImageViewClickEvent();
    // "picture_ui_back_" and the address's file name: one key per file name, whatever folder.
    static std::string CacheKey(const std::string& url);

    void Awake() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Bind();
    void Download();
    void ShowCached();
    bool bound_ = false;
};

}  // namespace Quillora::Home
