/*
 * Connects the rewards screens to the rest of the shell through static calls that hold no object
 * of their own. InstallScreens has to run first: it installs the services, builds the free-energy
 * screen and records where the interstitial goes, which RequestStartupInterstitial checks before
 * loading. The other calls look up the live screen or prompt each time, and the queries answer
 * false or null while it is absent. OnHomeOpened chooses between the interstitial and the rating
 * prompt, using a flag that InstallScreens clears.
 */
#include "shell/RewardsWiring.h"

#include "app/BackStackManager.h"
#include "app/Config.h"
#include "home/HomeScreen.h"
#include "home/PicturePageScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/RewardCallback.h"
#include "rewards/CrossPromoInterstitial.h"
#include "rewards/FreeApScreen.h"
#include "rewards/PromoteGame.h"
#include "rewards/RateUs.h"
#include "shell/ShellRewardsServices.h"

namespace Quillora {

namespace {

using UI::CrossPromoInterstitial;
using UI::FreeApScreen;

// Where the game server hears from the advert network, beside the game's addresses.
constexpr const char* REWARDED_CALLBACK_PATH = "/ads/rewarded/callback";

// The start-up interstitial is offered once per run, at the first home opening.
bool& StartupOfferMade() {
    static bool made = false;
    return made;
}

}  // namespace

bool RewardsWiring::InstallScreens(Platform::GameObject* canvas, int screenIndex) {
    RewardsServices::Install(&ShellRewardsServices::Shared());
    // Installing the screens again makes the next home opening count as the first one once more.
    StartupOfferMade() = false;
    FreeApScreen* screen = FreeApScreen::Create(canvas, screenIndex);
    if (!screen) {
        Platform::LogError("the free-energy screen could not be built");
        return false;
    }
    CrossPromoInterstitial::parent = canvas;
    // One place after the free-energy screen: if that screen sits at index 5, the interstitial
    // gets 6. The index is read from the screen as built, not from the argument.
    CrossPromoInterstitial::siblingIndex = screen->gameObject()->GetSiblingIndex() + 1;
    // The promotion panel closes the free-energy list.
    if (auto* list = screen->gameObject()->Find("Scroll/Viewport/Content"))
        if (!UI::PromoteGame::Create(list)) Platform::LogWarning("the promotion panel could not be built");
    Home::PicturePageScreen::displayPromoteDataIfEnabled = [] { RefreshPromotion(); };
    return true;
}

bool RewardsWiring::InstallOverlays(Platform::GameObject* overlayParent) {
    if (UI::RateUs::Create(overlayParent)) return true;
    Platform::LogError("the rating prompt could not be built");
    return false;
}

CustomScreen* RewardsWiring::FreeEnergyScreen() { return FreeApScreen::instance.Get(); }

bool RewardsWiring::OpenFreeEnergyScreen() {
    FreeApScreen* screen = FreeApScreen::instance.Get();
    // A push needs both the screen and a current scene on the stack; otherwise the stack is left
    // untouched.
    if (!screen || !BackStackManager::Instance().PeekScene()) return false;
    BackStackManager::Instance().PushScene(screen, true);
    return true;
}

void RewardsWiring::LoadChestRewards() {
    if (auto* screen = FreeApScreen::instance.Get()) screen->LoadChestRewards();
}

// The instance is tested first, so ShowNotification is not asked before the screen exists.
bool RewardsWiring::HasRewardsToCollect() { return FreeApScreen::instance && FreeApScreen::ShowNotification(); }

bool RewardsWiring::IsRatePromptOpen() {
    auto* rate = UI::RateUs::SharedInstance();
    return rate && rate->PopupState();
}

void RewardsWiring::OnHomeOpened() {
    // The home screen was enabled once before the free-energy screen existed; its reward dot
    // is set again as it opens.
    if (auto* home = Home::HomeScreen::instance.Get(); home && home->notifObject)
        home->notifObject->SetActive(HasRewardsToCollect());
    if (!StartupOfferMade()) {
        // Set before the attempt, so an interstitial that cannot be shown now still uses up the
        // offer, and this same opening goes on to the rating check.
        StartupOfferMade() = true;
        if (CrossPromoInterstitial::ShowInterstitial()) return;
    }
    if (auto* rate = UI::RateUs::SharedInstance()) rate->ShowRateUsOnDayBasis();
}

void RewardsWiring::RequestStartupInterstitial() {
    if (!CrossPromoInterstitial::parent)
        return Platform::LogWarning("the cross-promotion interstitial has no place yet");
    CrossPromoInterstitial::LoadInterstitial();
}

void RewardsWiring::RefreshPromotion() { UI::PromoteGame::DisplayPromoteDataIfEnabled(); }

void RewardsWiring::PointAdvertCallbackAtServer() {
    // Trailing slashes go because the path brings its own: a base ending in "/api//" gives
    // "/api/ads/rewarded/callback".
    std::string base = Config::GetConfigGameApiURL();
    while (!base.empty() && base.back() == '/') base.pop_back();
    Platform::RewardCallback::SetDefaultUrl(base + REWARDED_CALLBACK_PATH);
}

}  // namespace Quillora
