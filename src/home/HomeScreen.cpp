/*
 * Runs the home hub: it loads the chapter groups, shows the current chapter and leads to play,
 * menu, chapter list and share. Awake wires the parts and leaves the object hidden; OnScreenInit
 * then clears the old content and requests the groups, and the reply fills the members the buttons
 * rely on. Play goes through ChapterLauncher, and the chapter opens from the callback passed with
 * the request. The background is placed separately, when game data loads and when the screen size
 * changes. Callbacks hold a handle to the screen and do nothing once it is gone.
 */
#include "home/HomeScreen.h"

#include <memory>

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/Config.h"
#include "app/FitToParentWidth.h"
#include "app/GameManager.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/Placeholders.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "home/ChapterLauncher.h"
#include "home/ChaptersListScreen.h"
#include "home/HomeEnergyPanel.h"
#include "home/HomeServices.h"
#include "home/LeftPanelScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/PackedSprites.h"
#include "platform/input/Input.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"

namespace Quillora::Home {

namespace {

// Without a canvas the size is {0, 0}, for which BackgroundOffset returns 0.
Platform::Vector2 CanvasSize() {
    if (!HomeScreen::canvas) return {0, 0};
    auto* c = HomeScreen::canvas->GetComponent<Platform::Canvas>();
    return c ? c->size() : Platform::Vector2{0, 0};
}

// Update skips a width of 0, so a missing canvas never counts as a change of size.
Platform::Vector2 ScreenSize() {
    if (!HomeScreen::canvas) return {0, 0};
    auto* c = HomeScreen::canvas->GetComponent<Platform::Canvas>();
    return c ? c->screenSize() : Platform::Vector2{0, 0};
}

void HideLoading() {
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(false, false);
}

}  // namespace

// The texture is taken as scaled to the canvas height, and the offset is a share of that scaled
// width, limited to the overhang on one side. For a 1080 by 1920 canvas and a square texture,
// scaled is 1920 and the limit 960 - 540 = 420. An offset of 30 gives 1920 * -20 / -100 = 384,
// which fits; 20 gives 576, which is cut to 420. Values below 50 give a positive x, values above
// 50 a negative one.
float HomeScreen::BackgroundOffset(Platform::Vector2 canvasSize, Platform::Vector2 textureSize, int offsetPercent) {
    if (canvasSize.x >= canvasSize.y || textureSize.y <= 0) return 0.f;
    const float scaled = canvasSize.y * textureSize.x / textureSize.y;
    float x = scaled * static_cast<float>(offsetPercent - 50) / -100.f;
    const float limit = scaled * 0.5f - canvasSize.x * 0.5f;
    if (x > limit) x = limit;
    if (x < -limit) x = -limit;
    return x;
}

void HomeScreen::Awake() {
    // The first screen to wake keeps the static handle; a later one does not replace it.
    if (!instance) instance = this;
    // On screens narrower than 9:16 the read-outs shrink to keep clear of the two buttons.
    if (auto* energy = gameObject()->Find("TopBar/EnergyPanel")) {
        auto* fit = energy->AddComponent<UI::FitToParentWidth>();
        fit->scale = true;
        fit->reserved = TOP_BAR_BUTTONS_ROOM;
    }
    Platform::Handle<HomeScreen> self(this);
    // The ids of both subscriptions are kept because OnDestroy needs them to unsubscribe.
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (self) self->OnLogoutPlayer();
    });
    if (auto* scene = gameObject()->scene()) canvas = scene->Find("/UICanvas");

    auto* root = gameObject();
    if (auto* energy = root->Find("TopBar/EnergyPanel")) energy->AddComponent<HomeEnergyPanel>();
    rectBgMover = root->Find("BgMover");
    imgBG = UI::FindPart<Platform::Image>(root, "BgMover/Background");
    chestImage = UI::FindPart<Platform::Image>(root, "TopBar/BtnGift/Chest");
    notifObject = root->Find("TopBar/BtnGift/Notif");
    txtChapterDesc1TopPanel = UI::FindPart<Platform::Text>(root, "ChapterCard/Number");
    txtChapterDesc2TopPanel = UI::FindPart<Platform::Text>(root, "ChapterCard/Title");
    UI::BindClick(root, "ChapterCard/BtnPlay", [self] {
        if (self) self->PlayButtonClickEvent();
    });
    UI::BindClick(root, "ChapterCard/BtnSeasons", [self] {
        if (self) self->SeasonButtonClicked();
    });
    UI::BindClick(root, "TopBar/BtnMenu", [self] {
        if (self) self->MenuClickEvent();
    });
    UI::BindClick(root, "TopBar/BtnGift", [] {
        if (LeftPanelScreen::Instance) LeftPanelScreen::Instance->FreeApClickEvent();
    });
    UI::BindClick(root, "BtnShare", [self] {
        if (self) self->ShareClickEvent();
    });
    // Screens wait hidden until the stack opens them.
    gameObject()->SetActive(false);
}

void HomeScreen::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    // Only the screen that holds the static handle clears it, so destroying another copy leaves
    // the registered one reachable.
    if (instance == this) instance.Reset();
}

// The background's name and offset come from the configuration, so it is placed again when game
// data arrives. The chest keeps its present sprite if the closed one can't be loaded.
void HomeScreen::OnLoadGameData() {
    PlaceBackground();
    if (chestImage)
        if (auto sprite = Platform::PackedSprites::Load("Default/closed")) chestImage->sprite = sprite;
}

void HomeScreen::OnLogoutPlayer() { ClearData(); }

void HomeScreen::ClearData() {
    if (txtChapterDesc1TopPanel) txtChapterDesc1TopPanel->text.clear();
    if (txtChapterDesc2TopPanel) txtChapterDesc2TopPanel->text.clear();
    // The vector is emptied in place rather than replaced, so a pointer to it, such as the chapter
    // list's, still points at a live object.
    chaptersGroupsItems.clear();
}

void HomeScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    if (GameManager::Instance) GameManager::Instance->SetRotationToPortrait();
    // Clearing comes before the request; the other way round, a reply that came at once would be
    // wiped.
    ClearData();
    LoadChaptersGroups();
    HomeServices::Current().ShowRateUsOnDayBasis();
}

void HomeScreen::OnScreenClose() {
    CustomScreen::OnScreenClose();
    // Lifts the portrait lock that OnScreenInit set, so it lasts only while this screen is open.
    if (GameManager::Instance) GameManager::Instance->SetRotationAuto();
}

// Runs at each activation, not just the first, so the dot is decided again whenever the hub
// reappears. It shows what the services report at that moment; a reward that becomes known later
// does not change it here.
void HomeScreen::OnEnable() {
    HomeServices& services = HomeServices::Current();
    services.LoadChestRewards();
    if (notifObject) notifObject->SetActive(services.HasRewardsToCollect());
}

void HomeScreen::Update(float /*deltaTime*/) {
    if (Platform::Input::backKeyPressed()) {
        auto* popup = UI::PopupScreen::Instance.Get();
        // Back asks about logging out only when neither a popup nor the rating prompt is open, so
        // the question isn't stacked on another one.
        if (!ChapterLauncher::IsPopupOrRatePromptOpen()) {
            Platform::Handle<HomeScreen> self(this);
            ChapterLauncher::AskLogout([self] {
                if (self) self->PopupCallback();
            });
        } else if (popup && popup->PopupState()) {
            // The message box answers the Back key itself.
        }
    }
    Platform::Vector2 now = ScreenSize();
    // The remembered size starts at {0, 0}, so the first frame with a real size also places the
    // background; after that only a change does.
    if (now.x > 0 && (now.x != res.x || now.y != res.y)) {
        res = now;
        PlaceBackground();
    }
}

void HomeScreen::PlaceBackground() {
    if (!imgBG) return;
    const std::string name = Config::GetConfigString("homeScreenBack");
    // With no name configured, or a name that isn't packed, the image keeps the sprite it has and
    // is still placed by that sprite's size.
    if (!name.empty()) {
        if (auto sprite = Platform::PackedSprites::Load(name)) imgBG->sprite = sprite;
        else Platform::LogWarning("home background \"" + name + "\" is not packed");
    }
    Platform::Vector2 textureSize{0, 0};
    // Without a sprite the size stays {0, 0}: the fitter's ratio is left alone and the offset
    // comes out as 0.
    if (imgBG->sprite) textureSize = {imgBG->sprite->rect.width, imgBG->sprite->rect.height};
    if (auto* fitter = imgBG->gameObject()->GetComponent<Platform::AspectRatioFitter>()) {
        fitter->aspectMode = Platform::AspectRatioFitter::AspectMode::EnvelopeParent;
        if (textureSize.y > 0) fitter->aspectRatio = textureSize.x / textureSize.y;
    }
    const float x = BackgroundOffset(CanvasSize(), textureSize, Config::GetConfigInt("welcomeImageOffset"));
    if (rectBgMover) rectBgMover->transform.anchoredPosition = {x, 0};
}

void HomeScreen::LoadChaptersGroups(std::function<void()> loaded) {
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(true, true);
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_GetChaptersGroupList(), "GET");
    request->Headers = gm->gameData->buildAuthDict();
    Platform::Handle<HomeScreen> self(this);
    Api::ClientServerManager::SendServerCall<ChaptersGroupResponse::RootObject>(
        request,
        std::function<void(const ChaptersGroupResponse::RootObject&)>(
            [self, loaded](const ChaptersGroupResponse::RootObject& root) {
                // The manager is looked up again because the reply may come after it, or this
                // screen, has gone.
                auto* gm = GameManager::Instance.Get();
                if (!self || !gm) return;
                // The logged-out test comes before the general error test, and both return before
                // anything is stored, so a failed reply leaves the previous chapter and groups in
                // place.
                if (gm->Response_IsLoggedOut(root)) return;
                if (GameManager::Response_HasErrors(root)) {
                    gm->Response_ShowErrors("getAPI_GetChaptersGroupList", root, true);
                    return;
                }
                // The static id and the chapter data are set from the same reply. They have to
                // stay in step, since OpenCurrentChapter combines the id with the data's slug and
                // title.
                currentChapterId = root.payload.chapter.id;
                self->chaptersGroupsItems = root.payload.items;
                self->currentChapterData = root.payload.chapter;
                // Session, avatar and ads are each optional in a reply; an absent one leaves the
                // matching values unchanged.
                if (root.session && root.session->avatar) {
                    const auto& a = *root.session->avatar;
                    gm->gameData->UpdateEnergyInfo(a.energy_daily, a.energy_premium, a.coins);
                }
                if (root.session && root.session->ads) gm->UpdateSessionAdsData(*root.session->ads);
                self->ShowCurrentChapter();
                HideLoading();
                // Runs last, so the callback finds the new groups stored, the texts shown and the
                // loading panel hidden.
                if (loaded) loaded();
            }),
        false, false);
}

void HomeScreen::ShowCurrentChapter() {
    if (txtChapterDesc1TopPanel)
        txtChapterDesc1TopPanel->text =
            Localization::Placeholders::Replace(Localize("CHAPTER_SLUG"), "slug", currentChapterData.slug);
    if (txtChapterDesc2TopPanel) txtChapterDesc2TopPanel->text = currentChapterData.title;
}

void HomeScreen::PlayButtonClickEvent() {
    ButtonSound::Play();
    // An id of 0 together with an empty list means no chapter data is there to play, so the tap is
    // only logged.
    if (currentChapterData.id == 0 && chaptersGroupsItems.empty()) {
        Platform::LogWarning("play tapped before the chapters arrived");
        return;
    }
    // An unfinished chapter starts straight away; a completed one is restarted only through the
    // callback of the restart question.
    if (!currentChapterData.completed) {
        StartCurrentChapter();
        return;
    }
    Platform::Handle<HomeScreen> self(this);
    ChapterLauncher::AskRestart([self] {
        if (self) self->RestartCurrentChapter();
    });
}

void HomeScreen::StartCurrentChapter() {
    Platform::Handle<HomeScreen> self(this);
    // The false marks a plain start; RestartCurrentChapter passes true in the same place.
    ChapterLauncher::Send(currentChapterId, false, [self] {
        if (self) self->OpenCurrentChapter();
    });
}

void HomeScreen::RestartCurrentChapter() {
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(true, true);
    Platform::Handle<HomeScreen> self(this);
    ChapterLauncher::Send(currentChapterData.id, true, [self] {
        if (!self) return;
        self->OpenCurrentChapter();
        // The restart is tracked from the callback, after the chapter is opened, and not when the
        // player merely agrees to it.
        ChapterLauncher::TrackContentEvent("chapter_restart");
    });
}

void HomeScreen::OpenCurrentChapter() {
    ChapterLauncher::OpenChapter({std::to_string(currentChapterId), currentChapterData.slug, currentChapterData.title});
}

void HomeScreen::MenuClickEvent() {
    ButtonSound::Play();
    if (LeftPanelScreen::Instance) BackStackManager::Instance().PushScene(LeftPanelScreen::Instance.Get(), false);
}

void HomeScreen::SeasonButtonClicked() {
    ButtonSound::Play();
    if (ChaptersListScreen::instance) BackStackManager::Instance().PushScene(ChaptersListScreen::instance.Get(), true);
}

void HomeScreen::ShareClickEvent() {
    ButtonSound::Play();
    HomeServices::Current().Share(SHARE_TEXT);
}

// Reached through the logout question that Update asks on Back, so it signs out without asking
// again.
void HomeScreen::PopupCallback() { HomeServices::Current().Logout(); }

// The base class fixes its own references first. A part handle added to this class needs its line
// here too, as the list is kept by hand.
void HomeScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(chestImage);
    remap.Fix(notifObject);
    remap.Fix(imgBG);
    remap.Fix(rectBgMover);
    remap.Fix(txtChapterDesc1TopPanel);
    remap.Fix(txtChapterDesc2TopPanel);
}

}  // namespace Quillora::Home
