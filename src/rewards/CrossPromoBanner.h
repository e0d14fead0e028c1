#pragma once

#include <string>
#include <vector>

#include "app/AppEvent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "rewards/PromoteResponses.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Quillora::UI {

// The banner on the free-energy screen that advertises the maker's other game and promises
// energy for installing it. Created on the screen's opening, shown once its icon has arrived,
// destroyed on closing. Its install button opens the store and claims the reward once.
//
// Layout "CrossPromoBanner": Content (revealed), Content/Icon, Content/Title, Content/Incent,
//   Content/BtnInstall
class CrossPromoBanner : public Platform::ComponentT<CrossPromoBanner> {
public:
    static constexpr const char* LAYOUT_NAME = "CrossPromoBanner";

    static inline Platform::Handle<CrossPromoBanner> instance;
    // Raised when a banner has its icon.
    static inline AppEvent OnAdLoaded;

    std::vector<Platform::Handle<Platform::GameObject>> gameObjects;
    std::vector<Platform::Handle<Platform::Image>> images;
    Platform::Handle<Platform::Image> icon;
    Platform::Handle<Platform::Text> titleText;
    Platform::Handle<Platform::Text> incentText;
    bool isLoaded = false;
    std::string iconUrl;
    std::string url;
    GetGamePromoResponse::Game data;
    bool isAdClicked = false;

    // Asks for the incentive game; with a parent, a new banner goes under it at `siblingIndex`,
    // otherwise the existing banner is refreshed.
    static void LoadAd(Platform::GameObject* parent, int siblingIndex);
    static void ShowAd();
    static void DisposeAd();
    static bool IsLoaded();
    // The app came back to the front (after the store opened by the install button).
    static void OnApplicationFocus(bool hasFocus);

    void OnInstallNowClickEvent();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Init(const GetGamePromoResponse::Game& game);
    void FetchIcon();
};

}  // namespace Quillora::UI
