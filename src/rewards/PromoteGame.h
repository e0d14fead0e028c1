#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class AspectRatioFitter;
class Image;
class Text;
}  // namespace Platform

namespace Quillora::UI {

// A panel presenting the maker's other game: its large picture, its logo and a discover
// button that opens its store page. Its content is refreshed whenever the free-energy,
// memories or account screens close; it shows itself once both pictures have arrived.
//
// Layout "PromoteGame": Background (Image), Logo (Image), BtnDiscover, BtnDiscover/Text
class PromoteGame : public Platform::ComponentT<PromoteGame> {
public:
    static constexpr const char* LAYOUT_NAME = "PromoteGame";
    static inline Platform::Handle<PromoteGame> instance;

    Platform::Handle<Platform::Text> txtButtonName;
    Platform::Handle<Platform::Image> imgBg;
    Platform::Handle<Platform::Image> imgGameLogo;
    Platform::Handle<Platform::AspectRatioFitter> imgBgAspect;
    Platform::Handle<Platform::AspectRatioFitter> imgGameLogoAspect;
    std::string url, imageUrl, logoUrl, name;

    // Builds the panel under `parent`, hidden.
    static PromoteGame* Create(Platform::GameObject* parent, int siblingIndex = -1);
    static void DisplayPromoteDataIfEnabled();

    void DicoverButtonClickEvent();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Refresh();
    void FetchPictures();

    int picturesArrived_ = 0;
};

}  // namespace Quillora::UI
