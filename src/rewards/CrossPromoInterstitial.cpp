/*
 * Prepares a full-screen promotion ahead of time and shows it later on request. The server's reply
 * builds the layout under parent, and Awake wires the parts and buttons and records the object in
 * instance. Two picture fetches follow; once both have delivered a sprite, isLoaded is set and
 * OnAdLoaded is raised. ShowInterstitial refuses until then, so loading has to come first. Both
 * buttons finish in End, which takes the screen off the stack and destroys it, so another showing
 * needs a new load.
 */
#include "rewards/CrossPromoInterstitial.h"

#include "app/AppComponents.h"
#include "app/BackStackManager.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "rewards/PromoteAssets.h"
#include "rewards/RewardReplies.h"
#include "rewards/RewardsServices.h"

namespace Quillora::UI {

// The interstitial is built inside the reply callback, so parent and siblingIndex are read when
// the reply arrives, not when the call is made.
void CrossPromoInterstitial::LoadInterstitial() {
    // Asked before any sign-in: no authorisation header.
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_GetPromoteDetails(), "GET");
    Api::ClientServerManager::SendServerCall<PromoteQuilloraGames::RootObject>(
        request,
        std::function<void(const PromoteQuilloraGames::RootObject&)>([](const PromoteQuilloraGames::RootObject& r) {
            RewardReplies::HideLoading();
            if (!parent) {
                Platform::LogError("the cross-promotion interstitial has no place in the interface");
                return;
            }
            // An earlier interstitial goes first, so that repeated loads do not leave two under
            // parent.
            if (instance) Platform::GameObject::Destroy(instance->gameObject());
            RegisterAppComponents();
            auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
            if (!built) {
                Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
                return;
            }
            auto* self = parent->AddChild(std::move(built.root), siblingIndex)->AddComponent<CrossPromoInterstitial>();
            self->data = r.payload;
            self->imageUrl = r.payload.item.asset.src;
            self->logoUrl = r.payload.item.logo;
            self->url = r.payload.item.store.android;
            self->FetchPictures();
        }),
        true, false);
}

void CrossPromoInterstitial::Awake() {
    instance = this;
    Platform::GameObject* go = gameObject();
    if (auto* content = go->Find("Content")) gameObjects.emplace_back(content);
    if (auto* bg = go->GetComponent<Platform::Image>()) images.emplace_back(bg);
    if (auto* o = go->Find("Content/AdImage")) {
        adImage = o->GetComponent<Platform::Image>();
        adImageAspect = o->GetComponent<Platform::AspectRatioFitter>();
    }
    if (auto* o = go->Find("Content/Logo")) {
        logo = o->GetComponent<Platform::Image>();
        logoAspect = o->GetComponent<Platform::AspectRatioFitter>();
    }
    // The listeners hold a handle rather than this, so a click after the object is gone does
    // nothing.
    Platform::Handle<CrossPromoInterstitial> self(this);
    if (auto* o = go->Find("Content/BtnYes"))
        if (auto* b = o->GetComponent<Platform::Button>())
            b->onClick.AddListener([self] {
                if (self) self->OnYesClick();
            });
    if (auto* o = go->Find("Content/BtnClose")) {
        btnClose = o->GetComponent<Platform::Button>();
        if (btnClose)
            btnClose->onClick.AddListener([self] {
                if (self) self->OnNoClicked();
            });
    }
    go->SetActive(false);
}

void CrossPromoInterstitial::OnDestroy() {
    // Guarded, so that destroying an earlier object does not clear the handle of a newer one.
    if (instance == this) instance.Reset();
}

void CrossPromoInterstitial::FetchPictures() {
    picturesArrived_ = 0;
    Platform::Handle<CrossPromoInterstitial> self(this);
    // Makes one callback per picture; isLogo selects the image and fitter that receive the sprite,
    // and both callbacks share one counter.
    auto arrived = [self](bool isLogo) {
        return [self, isLogo](Platform::SpritePtr sprite) {
            // A failed fetch leaves the interstitial unloaded.
            if (!self || !sprite) return;
            Platform::Image* image = isLogo ? self->logo.Get() : self->adImage.Get();
            Platform::AspectRatioFitter* fitter = isLogo ? self->logoAspect.Get() : self->adImageAspect.Get();
            if (image) image->sprite = sprite;
            // A sprite of 1200 by 600 gives a ratio of 2; a height of zero is skipped to avoid the
            // division.
            if (fitter && sprite->rect.height > 0) fitter->aspectRatio = sprite->rect.width / sprite->rect.height;
            // Only sprites that arrived are counted, so one failure leaves the count at 1 and
            // OnAdLoaded is not raised.
            if (++self->picturesArrived_ == 2) {
                self->isLoaded = true;
                OnAdLoaded.Raise();
            }
        };
    };
    Helpers::PromoteAssets::Fetch(Helpers::PromoteAssets::BACK, imageUrl, arrived(false));
    Helpers::PromoteAssets::Fetch(Helpers::PromoteAssets::LOGO, logoUrl, arrived(true));
}

bool CrossPromoInterstitial::IsLoaded() { return instance && instance->isLoaded; }

bool CrossPromoInterstitial::ShowInterstitial() {
    CrossPromoInterstitial* self = instance.Get();
    // isDisplayed is checked as well, so a second call cannot push the same screen twice.
    if (!self || !self->isLoaded || self->isDisplayed) return false;
    for (auto& go : self->gameObjects)
        if (go) go->SetActive(true);
    for (auto& image : self->images)
        if (image) image->SetEnabled(true);
    self->isDisplayed = true;
    BackStackManager::Instance().PushScene(self, false);
    RewardsServices::Get().TrackCrossPromoEvent("CrossPromoShown", self->url);
    return true;
}

// Changes the logo's width only when the orientation flips. currentRes starts at 1, so a portrait
// start keeps the layout's own width; turning to 1200 by 600 sets 335, and turning back sets 575.
// A square area changes nothing.
void CrossPromoInterstitial::Update(float /*deltaTime*/) {
    if (!isDisplayed || !logo) return;
    const Platform::Rect area = gameObject()->transform.screenRect;
    Platform::GameObject* logoGo = logo->gameObject();
    if (area.width > area.height && currentRes == 1) {
        logoGo->transform.sizeDelta.x = LOGO_WIDTH_LANDSCAPE;
        currentRes = 2;
    } else if (area.width < area.height && currentRes == 2) {
        logoGo->transform.sizeDelta.x = LOGO_WIDTH_PORTRAIT;
        currentRes = 1;
    }
}

void CrossPromoInterstitial::End() {
    isDisplayed = false;
    // Pops only when this screen is on top; otherwise the pop would remove some other screen.
    if (BackStackManager::Exists() && BackStackManager::Instance().PeekScene() == this)
        BackStackManager::Instance().PopScene();
    Platform::GameObject::Destroy(gameObject());
}

void CrossPromoInterstitial::OnYesClick() {
    Platform::DeviceInfo::OpenURL(url);
    RewardsServices::Get().TrackCrossPromoEvent("CrossPromoClicked", url);
    // Last, because End destroys the object whose url the two calls above read.
    End();
}

void CrossPromoInterstitial::OnNoClicked() { End(); }

void CrossPromoInterstitial::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    for (auto& g : gameObjects) remap.Fix(g);
    for (auto& i : images) remap.Fix(i);
    remap.Fix(adImage);
    remap.Fix(logo);
    remap.Fix(adImageAspect);
    remap.Fix(logoAspect);
    remap.Fix(btnClose);
}

}  // namespace Quillora::UI
