/*
 * Fetches a promoted game from the server and presents it in a banner whose install button opens
 * the store and sends a claim. LoadAd requests the game, builds the layout under a parent if one
 * was given, and passes the game to Init, which fills the texts and starts the icon download.
 * Awake hides the banner; the icon's arrival sets isLoaded and raises OnAdLoaded, and ShowAd does
 * the revealing. The static functions all work on the one banner held in `instance`.
 */
#include "rewards/CrossPromoBanner.h"

#include "app/AppComponents.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "rewards/PromoteAssets.h"
#include "rewards/RewardReplies.h"

namespace Quillora::UI {

namespace {

// `idempotent`: the request grants, and all its attempts carry one key.
std::shared_ptr<Api::CSRequestHelper> Authorised(std::string address, const char* method, bool idempotent = false) {
    auto request = std::make_shared<Api::CSRequestHelper>(std::move(address), method);
    // Without a game manager or its data the request keeps its default headers.
    if (GameManager::Instance && GameManager::Instance->gameData)
        request->Headers = GameManager::Instance->gameData->buildAuthDict();
    if (idempotent) request->MakeIdempotent();
    return request;
}

// Gives 0 until the big config is there, so a banner filled before then shows "0".
int IncentiveAmount() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !gm->gameData || !gm->gameData->GetBigConfig()) return 0;
    return gm->gameData->GetBigConfig()->payload.game.ux.plugins.rewards.incentive.download;
}

}  // namespace

void CrossPromoBanner::LoadAd(Platform::GameObject* parent, int siblingIndex) {
    Platform::Handle<Platform::GameObject> parentHandle(parent);
    // Remembered separately because the handle can be empty by the time the answer arrives: a
    // parent destroyed meanwhile must end the load, not turn it into a refresh of the existing
    // banner.
    const bool wantsNew = parent != nullptr;
    Api::ClientServerManager::SendServerCall<GetGamePromoResponse::RootObject>(
        Authorised(Api::RestApi::GetAPI_GetGameToIncentive(), "GET"),
        std::function<void(const GetGamePromoResponse::RootObject&)>(
            [parentHandle, wantsNew, siblingIndex](const GetGamePromoResponse::RootObject& r) {
                RewardReplies::HideLoading();
                if (!r.payload.game || r.payload.game->icon.empty()) return;
                CrossPromoBanner* banner = nullptr;
                if (wantsNew) {
                    // The screen may have closed while the answer travelled.
                    if (!parentHandle || !parentHandle->activeInHierarchy()) return;
                    RegisterAppComponents();
                    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
                    if (!built) {
                        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
                        return;
                    }
                    // Done only once the new layout has loaded, so a failed load leaves the old
                    // banner in place. It must also precede AddComponent, since Awake points
                    // `instance` at the new banner and disposing later would destroy that one.
                    DisposeAd();
                    Platform::GameObject* go = parentHandle->AddChild(std::move(built.root), siblingIndex);
                    go->transform.localScale = {1, 1, 1};
                    go->transform.anchoredPosition = {0, 0};
                    banner = go->AddComponent<CrossPromoBanner>();
                } else {
                    // Empty if the banner was disposed of while the request was under way; the
                    // answer is then dropped.
                    banner = instance.Get();
                }
                if (banner) banner->Init(*r.payload.game);
            }),
        true, false);
}

void CrossPromoBanner::Awake() {
    instance = this;
    Platform::GameObject* go = gameObject();
    auto* content = go->Find("Content");
    if (content) {
        gameObjects.emplace_back(content);
        content->SetActive(false);
    }
    if (auto* bg = go->GetComponent<Platform::Image>()) {
        images.emplace_back(bg);
        // The background sits on the banner's own object, so only its image is switched off and
        // the object itself stays active.
        bg->SetEnabled(false);
    }
    if (auto* o = go->Find("Content/Icon")) icon = o->GetComponent<Platform::Image>();
    if (auto* o = go->Find("Content/Title")) titleText = o->GetComponent<Platform::Text>();
    if (auto* o = go->Find("Content/Incent")) incentText = o->GetComponent<Platform::Text>();
    if (auto* o = go->Find("Content/BtnInstall"))
        if (auto* b = o->GetComponent<Platform::Button>()) {
            Platform::Handle<CrossPromoBanner> self(this);
            b->onClick.AddListener([self] {
                if (self) self->OnInstallNowClickEvent();
            });
        }
}

void CrossPromoBanner::OnDestroy() {
    // A banner that has already been replaced must not clear its successor's registration.
    if (instance == this) instance.Reset();
}

void CrossPromoBanner::Init(const GetGamePromoResponse::Game& game) {
    data = game;
    if (titleText) titleText->text = game.name;
    if (incentText) incentText->text = std::to_string(IncentiveAmount());
    url = game.url.android;
    iconUrl = game.icon;
    FetchIcon();
}

// A missing picture hands Response_ErrorRetry a callback that runs this again with the same
// iconUrl. Both callbacks hold a handle, so a banner destroyed in the meantime is left alone.
void CrossPromoBanner::FetchIcon() {
    Platform::Handle<CrossPromoBanner> self(this);
    Helpers::PromoteAssets::Fetch(Helpers::PromoteAssets::ICON, iconUrl, [self](Platform::SpritePtr sprite) {
        if (!self) return;
        if (!sprite) {
            if (GameManager::Instance)
                GameManager::Instance->Response_ErrorRetry(0, [self] {
                    if (self) self->FetchIcon();
                });
            return;
        }
        if (self->icon) self->icon->sprite = sprite;
        // Set before the event is raised, so listeners that ask IsLoaded get true.
        self->isLoaded = true;
        OnAdLoaded.Raise();
    });
}

void CrossPromoBanner::ShowAd() {
    CrossPromoBanner* banner = instance.Get();
    if (!banner) return;
    for (auto& go : banner->gameObjects)
        if (go) go->SetActive(true);
    for (auto& image : banner->images)
        if (image) image->SetEnabled(true);
}

void CrossPromoBanner::DisposeAd() {
    if (instance) {
        Platform::GameObject::Destroy(instance->gameObject());
        // Cleared here as well as in OnDestroy, so IsLoaded and ShowAd see no banner as soon as
        // this returns.
        instance.Reset();
    }
}

bool CrossPromoBanner::IsLoaded() { return instance && instance->isLoaded; }

void CrossPromoBanner::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !instance || !instance->isAdClicked) return;
    // Each click pays for one refresh: later returns to the app find the flag down and request
    // nothing. The null parent selects the refresh path, where the sibling index is unused.
    instance->isAdClicked = false;
    LoadAd(nullptr, 0);
}

void CrossPromoBanner::OnInstallNowClickEvent() {
    // Raised before the store opens, so the focus gained on coming back finds it set.
    isAdClicked = true;
    Platform::DeviceInfo::OpenURL(url);
    Api::ClientServerManager::SendServerCall<ClaimIncentiveResponse::RootObject>(
        Authorised(Api::RestApi::PostAPI_ClaimIncentive(data.id), "POST", /*idempotent=*/true),
        std::function<void(const ClaimIncentiveResponse::RootObject&)>([](const ClaimIncentiveResponse::RootObject& r) {
            // Only the session is read: a refusal (already claimed) changes nothing.
            RewardReplies::HideLoading();
            RewardReplies::TakeSession(r);
        }),
        true, false);
}

// Covers the handles Awake collected from the layout; a new handle field of that kind needs its
// line here too.
void CrossPromoBanner::RemapReferences(const Platform::ReferenceRemap& remap) {
    for (auto& g : gameObjects) remap.Fix(g);
    for (auto& i : images) remap.Fix(i);
    remap.Fix(icon);
    remap.Fix(titleText);
    remap.Fix(incentText);
}

}  // namespace Quillora::UI
