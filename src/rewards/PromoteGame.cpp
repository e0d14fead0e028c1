/*
 * Runs the promotion panel, which stays hidden until its content is complete. Create builds it and
 * Awake finds its widgets and deactivates it. DisplayPromoteDataIfEnabled then starts Refresh,
 * whose server reply fills the button text, the store address and the two picture addresses.
 * FetchPictures loads the background and the logo, and the panel is activated when both have
 * arrived.
 */
#include "rewards/PromoteGame.h"

#include "app/AppComponents.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "rewards/PromoteAssets.h"
#include "rewards/PromoteResponses.h"
#include "rewards/RewardReplies.h"
#include "rewards/RewardsServices.h"

namespace Quillora::UI {

namespace {
// The ratio is width over height, so a 1024 by 512 sprite gives 2. A sprite without height is
// skipped to avoid dividing by zero.
void KeepAspect(Platform::AspectRatioFitter* fitter, const Platform::SpritePtr& sprite) {
    if (!fitter || !sprite || sprite->rect.height <= 0) return;
    fitter->aspectRatio = sprite->rect.width / sprite->rect.height;
}
}  // namespace

// Returns nullptr when the layout fails to load or there is no parent; the logged message tells
// the two apart.
PromoteGame* PromoteGame::Create(Platform::GameObject* parent, int siblingIndex) {
    RegisterAppComponents();
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built || !parent) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + (built ? "no parent" : built.error));
        return nullptr;
    }
    return parent->AddChild(std::move(built.root), siblingIndex)->AddComponent<PromoteGame>();
}

void PromoteGame::Awake() {
    instance = this;
    Platform::GameObject* go = gameObject();
    if (auto* o = go->Find("Background")) {
        imgBg = o->GetComponent<Platform::Image>();
        imgBgAspect = o->GetComponent<Platform::AspectRatioFitter>();
    }
    if (auto* o = go->Find("Logo")) {
        imgGameLogo = o->GetComponent<Platform::Image>();
        imgGameLogoAspect = o->GetComponent<Platform::AspectRatioFitter>();
    }
    if (auto* o = go->Find("BtnDiscover/Text")) txtButtonName = o->GetComponent<Platform::Text>();
    if (auto* o = go->Find("BtnDiscover"))
        if (auto* b = o->GetComponent<Platform::Button>()) {
            Platform::Handle<PromoteGame> self(this);
            b->onClick.AddListener([self] {
                if (self) self->DicoverButtonClickEvent();
            });
        }
    go->SetActive(false);
}

void PromoteGame::OnDestroy() {
    // A panel created later takes over the handle in Awake, so an older one must leave it alone.
    if (instance == this) instance.Reset();
}

// Does nothing without a panel or a logged-in user. These checks are also the precondition of
// Refresh, which uses the game data for its request headers without testing it again.
void PromoteGame::DisplayPromoteDataIfEnabled() {
    GameManager* gm = GameManager::Instance.Get();
    if (!instance || !gm || !gm->gameData || !gm->gameData->IsUserLoggedIn()) return;
    instance->Refresh();
}

// Clears the old pictures and shows a loading text, but leaves the active state as it is: a panel
// that is already visible stays visible while it reloads.
void PromoteGame::Refresh() {
    if (imgBg) imgBg->sprite = nullptr;
    if (imgGameLogo) imgGameLogo->sprite = nullptr;
    if (txtButtonName) txtButtonName->text = Localize("LOADING3");
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_GetPromoteDetails(), "GET");
    request->Headers = GameManager::Instance->gameData->buildAuthDict();
    Platform::Handle<PromoteGame> self(this);
    Api::ClientServerManager::SendServerCall<PromoteQuilloraGames::RootObject>(
        request,
        std::function<void(const PromoteQuilloraGames::RootObject&)>([self](const PromoteQuilloraGames::RootObject& r) {
            // Comes before the handle check so that the loading display is removed even if the
            // panel is gone by now.
            RewardReplies::HideLoading();
            if (!self) return;
            const auto& item = r.payload.item;
            if (self->txtButtonName) self->txtButtonName->text = item.button;
            self->name = item.name;
            self->imageUrl = item.asset.src;
            self->logoUrl = item.logo;
            self->url = item.store.android;
            self->FetchPictures();
        }),
        true, false);
}

void PromoteGame::FetchPictures() {
    // A retry fetches both pictures again, so the count has to restart: otherwise a logo from the
    // first round and the same logo from the second would add up to 2 without a background.
    picturesArrived_ = 0;
    Platform::Handle<PromoteGame> self(this);
    // Makes the callback for one picture; isLogo selects which image and fitter receive the
    // sprite.
    auto arrived = [self](bool isLogo) {
        return [self, isLogo](Platform::SpritePtr sprite) {
            if (!self) return;
            if (!sprite) {
                if (GameManager::Instance)
                    GameManager::Instance->Response_ErrorRetry(0, [self] {
                        if (self) self->FetchPictures();
                    });
                return;
            }
            Platform::Image* image = isLogo ? self->imgGameLogo.Get() : self->imgBg.Get();
            if (image) image->sprite = sprite;
            KeepAspect(isLogo ? self->imgGameLogoAspect.Get() : self->imgBgAspect.Get(), sprite);
            // The pictures may arrive in either order: the first raises the count to 1, the second
            // to 2 and shows the panel.
            if (++self->picturesArrived_ == 2) self->gameObject()->SetActive(true);
        };
    };
    Helpers::PromoteAssets::Fetch(Helpers::PromoteAssets::BACK, imageUrl, arrived(false));
    Helpers::PromoteAssets::Fetch(Helpers::PromoteAssets::LOGO, logoUrl, arrived(true));
}

void PromoteGame::DicoverButtonClickEvent() {
    // Tracked before the store page opens, as that can send the app to the background.
    RewardsServices::Get().TrackContentEvent("tap_promote", name);
    Platform::DeviceInfo::OpenURL(url);
}

void PromoteGame::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(txtButtonName);
    remap.Fix(imgBg);
    remap.Fix(imgGameLogo);
    remap.Fix(imgBgAspect);
    remap.Fix(imgGameLogoAspect);
}

}  // namespace Quillora::UI
