#pragma once

#include <string>
#include <vector>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "platform/core/GameObject.h"
#include "rewards/PromoteResponses.h"

namespace Platform {
class AspectRatioFitter;
class Button;
class Image;
}  // namespace Platform

namespace Quillora::UI {

// A full-screen promotion of the maker's other game, prepared at start-up (without a
// sign-in) and shown as a screen of its own over the stack: the game's large picture and
// logo, "yes" to open its store page, "no" to go on. Either button ends it for the run.
//
// Layout "CrossPromoInterstitial": Content (revealed), Content/AdImage, Content/Logo,
//   Content/BtnYes, Content/BtnClose
class CrossPromoInterstitial : public Platform::ComponentT<CrossPromoInterstitial, CustomScreen> {
public:
    static constexpr const char* LAYOUT_NAME = "CrossPromoInterstitial";
    static constexpr float LOGO_WIDTH_PORTRAIT = 575.f;
    static constexpr float LOGO_WIDTH_LANDSCAPE = 335.f;

    static inline Platform::Handle<CrossPromoInterstitial> instance;
    // Where the interstitial is built (the interface's canvas), set by the shell.
    static inline Platform::Handle<Platform::GameObject> parent;
    static inline int siblingIndex = -1;
    static inline AppEvent OnAdLoaded;

    std::vector<Platform::Handle<Platform::GameObject>> gameObjects;
    std::vector<Platform::Handle<Platform::Image>> images;
    Platform::Handle<Platform::Image> adImage;
    Platform::Handle<Platform::Image> logo;
    Platform::Handle<Platform::AspectRatioFitter> adImageAspect;
    Platform::Handle<Platform::AspectRatioFitter> logoAspect;
    Platform::Handle<Platform::Button> btnClose;
    bool isLoaded = false;
    bool isDisplayed = false;
    std::string imageUrl, logoUrl, url;
    PromoteQuilloraGames::Payload data;
    int currentRes = 1;  // 1 portrait, 2 landscape

    static void LoadInterstitial();
    static bool IsLoaded();
    // Pushes the interstitial over the current screen; false when none is loaded.
    static bool ShowInterstitial();

    void OnYesClick();
    void OnNoClicked();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void FetchPictures();
    void End();

    int picturesArrived_ = 0;
};

}  // namespace Quillora::UI
