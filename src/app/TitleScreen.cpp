/*
 * Wires the buttons of the start screen, fits its artwork to the canvas and signs a guest in.
 * Awake finds the parts, disables the sign-in buttons and hides the screen; OnLoadGameData enables
 * them and picks the pictures once the load event fires. Update compares the screen size with the
 * stored `res`, redoes the layout when it changes, and turns the Back key into an exit question.
 * Play Now lets one request run at a time and hands over to the home screen on success. Callbacks
 * that touch the screen go through a handle, as they can run after it is gone.
 */
#include "app/TitleScreen.h"

#include <algorithm>
#include <memory>

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/Config.h"
#include "app/GameManager.h"
#include "app/LanguageTables.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "app/PopupScreen.h"
#include "app/StartupServices.h"
#include "app/UiFind.h"
#include "net/AdvertisingID.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/PackedSprites.h"
#include "platform/input/Input.h"
#include "platform/storage/Resources.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"

namespace Quillora::UI {

namespace {

// Null when Awake found no canvas; the layout methods then leave the parts where they are.
Platform::Canvas* RootCanvas() {
    return TitleScreen::canvas ? TitleScreen::canvas->GetComponent<Platform::Canvas>() : nullptr;
}

void SetEnvelope(Platform::Image* img, float ratio) {
    if (!img) return;
    if (auto* f = img->gameObject()->GetComponent<Platform::AspectRatioFitter>()) {
        f->aspectMode = Platform::AspectRatioFitter::AspectMode::EnvelopeParent;
        // A ratio of 0 is SpriteRatio's answer for a missing or zero-height sprite; the fitter
        // then keeps the ratio it had.
        if (ratio > 0) f->aspectRatio = ratio;
    }
}

float SpriteRatio(const Platform::SpritePtr& s) {
    return s && s->rect.height > 0 ? s->rect.width / s->rect.height : 0.f;
}

}  // namespace

// Scales the picture to the canvas height, shifts it by the percentage and clamps the shift to the
// overhang on one side. On a 1000x2000 canvas a 1500x1000 picture becomes 3000 wide: p = 70 gives
// -600, while p = 100 gives -1500 and is held at the limit, 3000 / 2 - 1000 / 2 = 1000, so -1000.
// A picture narrower than the canvas has a limit of 0 and stays centred.
float TitleScreen::SplashOffset(Platform::Vector2 canvasSize, Platform::Vector2 pictureSize, int p) {
    if (canvasSize.x >= canvasSize.y || pictureSize.y <= 0) return 0.f;
    const float width = canvasSize.y * pictureSize.x / pictureSize.y;
    const float x = width * static_cast<float>(p - 50) / -100.f;
    const float limit = std::max(0.f, width / 2 - canvasSize.x / 2);
    return std::clamp(x, -limit, limit);
}

void TitleScreen::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    if (auto* scene = root->scene()) canvas = scene->Find("/UICanvas");
    rectBgMover = root->Find("BgMover");
    imgTitleScreens[IMG_BACKGROUND] = FindPart<Platform::Image>(root, "BgMover/Background");
    imgTitleScreens[IMG_CHARACTER] = FindPart<Platform::Image>(root, "BgMover/Character");
    imgTitleScreens[IMG_LOGO] = FindPart<Platform::Image>(root, "Logo");
    langFlag = FindPart<Platform::Image>(root, "BtnLanguage/Flag");
    quitBtn = root->Find("BtnQuit");
    Platform::Handle<TitleScreen> self(this);
    playNowBtn = BindClick(root, "Bottom/BtnPlayNow", [self] {
        if (self) self->PlayNowClickEvent();
    });
    loginBtn = BindClick(root, "Bottom/BtnSignIn", [self] {
        if (self) self->LoginClickEvent();
    });
    BindClick(root, "BtnLanguage", [self] {
        if (self) self->ChangeLanguageClickEvent();
    });
    BindClick(root, "BtnQuit", [self] {
        if (self) self->QuitClickEvent();
    });
    // Nothing to press before the configuration has arrived.
    if (playNowBtn) playNowBtn->interactable = false;
    if (loginBtn) loginBtn->interactable = false;
    // The id is kept because OnDestroy needs it to unsubscribe.
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    gameObject()->SetActive(false);
}

void TitleScreen::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    // Only the registered screen clears the shared handle; a second one leaves it alone.
    if (instance == this) instance.Reset();
}

void TitleScreen::OnLoadGameData() {
    auto& bg = imgTitleScreens[IMG_BACKGROUND];
    auto& character = imgTitleScreens[IMG_CHARACTER];
    auto& logo = imgTitleScreens[IMG_LOGO];
    if (bg) bg->sprite = Platform::PackedSprites::Load("Default/homepage-background");
    if (character) character->sprite = Platform::PackedSprites::Load("Default/npc-default");
    if (logo) {
        logo->sprite = Platform::PackedSprites::Load("Default/logo");
        if (auto* f = logo->gameObject()->GetComponent<Platform::AspectRatioFitter>())
            if (float r = SpriteRatio(logo->sprite); r > 0) f->aspectRatio = r;
    }
    if (playNowBtn) playNowBtn->interactable = true;
    if (loginBtn) loginBtn->interactable = true;
    if (quitBtn) quitBtn->SetActive(false);

    StartupServices::Current().InitSocialAnalyticsPush();
    if (auto* gm = GameManager::Instance.Get(); gm && gm->gameData->IsUserPersisted()) gm->LoadOurGamesAndPictureData();

    if (langFlag) {
        const std::string code = Localization::LanguageTables::GetLocaleCode();
        // A locale without a flag picture keeps the flag already in the layout.
        if (auto flag = Platform::PackedSprites::Load("Flags/" + code)) langFlag->sprite = flag;
        // The label shows the first two letters in upper case: "pt-BR" becomes "PT".
        std::string shortCode = code.substr(0, 2);
        for (auto& ch : shortCode) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        SetPartText(gameObject(), "BtnLanguage/Code", shortCode);
    }

    hasSplashImage = Platform::Resources::Exists("Default/splash");
    // A packaged splash replaces the background loaded above and hides the character. The sprite
    // must be set before the envelope and the offset are worked out, as both use its size.
    if (hasSplashImage && bg) {
        bg->sprite = Platform::PackedSprites::Load("Default/splash");
        if (character) character->gameObject()->SetActive(false);
        SetEnvelope(bg.Get(), SpriteRatio(bg->sprite));
        PlaceBackground();
    } else {
        SetEnvelope(bg.Get(), SpriteRatio(bg ? bg->sprite : nullptr));
        if (rectBgMover) rectBgMover->transform.anchoredPosition = {0, 0};
    }
}

void TitleScreen::PlaceBackground() {
    auto* c = RootCanvas();
    auto& bg = imgTitleScreens[IMG_BACKGROUND];
    if (!c || !bg || !bg->sprite || !rectBgMover) return;
    // Recording the size here keeps Update from placing the same picture again on the next frame.
    res = c->screenSize();
    const float x = SplashOffset(c->size(), bg->sprite->size(), Config::GetConfigInt("welcomeImageOffset"));
    rectBgMover->transform.anchoredPosition = {x, 0};
}

// Changes only the horizontal pivot and the anchors, so it can run again at each change of size. A
// square canvas takes the portrait branch.
void TitleScreen::ArrangeCharacter() {
    auto* c = RootCanvas();
    auto& character = imgTitleScreens[IMG_CHARACTER];
    if (!c || !character) return;
    // Beside the buttons in landscape, behind them in portrait.
    auto& t = character->gameObject()->transform;
    const Platform::Vector2 size = c->size();
    if (size.x > size.y) {
        // Held by its left edge, so that no width of screen cuts it.
        t.pivot.x = 0.f;
        t.anchorMin = {0.03f, 0.f};
        t.anchorMax = {0.03f, 0.9f};
    } else {
        t.pivot.x = 0.5f;
        t.anchorMin = {0.5f, 0.06f};
        t.anchorMax = {0.5f, 0.6f};
    }
}

void TitleScreen::Update(float /*deltaTime*/) {
    if (auto* c = RootCanvas()) {
        resTmp = c->screenSize();
        // `res` starts at 0 x 0, so without a splash the first frame with a real width arranges
        // the character; a width of 0 is skipped until the canvas has a size.
        if (resTmp.x > 0 && (resTmp.x != res.x || resTmp.y != res.y)) {
            res = resTmp;
            ArrangeCharacter();
            if (hasSplashImage) PlaceBackground();
        }
    }
    // Back belongs to whatever lies on top: with the language popup or another popup showing, this
    // screen does not ask about leaving.
    if (Platform::Input::backKeyPressed() && !isLangPopupShown) {
        auto* popup = PopupScreen::Instance.Get();
        if (!popup || !popup->PopupState()) AskExit();
    }
}

void TitleScreen::AskExit() {
    // The box opens on the next frame, or it would take this same Back press as its answer.
    Platform::Handle<TitleScreen> self(this);
    Platform::Scheduler::Instance().Invoke(this, "AskExit", 0.f, [self] {
        auto* popup = PopupScreen::Instance.Get();
        // Checked again because a frame has passed: the screen may be gone, or another popup may
        // have opened meanwhile.
        if (!self || !popup || popup->PopupState()) return;
        popup->DisplayPopupShow(Localize("EXIT_GAME_TITLE"), Localize("EXIT_GAME_BODY"),
                                std::function<void(int)>([self](int answer) {
                                    if (answer == PopupScreen::DIALOG_OK && self) self->PopupCallback();
                                }),
                                false, true);
    });
}

void TitleScreen::PopupCallback() {
    // The short delay lets the popup's answer callback return before the application quits.
    Platform::Scheduler::Instance().Invoke(this, "Quit", QUIT_DELAY, [] { Platform::Application::Quit(); });
}

// Signs in with the device's identifiers. The gate stays closed from here until the answer
// arrives, whatever the answer is.
void TitleScreen::PlayNowClickEvent() {
    // A second press while the first sign-in is on its way is ignored.
    if (!playNowGate.TryEnter()) return;
    ButtonSound::Play();
    auto request = std::make_shared<Api::CSRequestHelper>(
        Api::RestApi::getAPI_LoginGuest(Api::AdvertisingID::getAdvertisingID(),
                                        Platform::DeviceInfo::UniqueIdentifier(), Api::AdvertisingID::getDeviceID(),
                                        StartupServices::Current().GamesServicesPlayerId()),
        "POST");
    Platform::Handle<TitleScreen> self(this);
    Api::ClientServerManager::SendServerCall(
        request, Api::ClientServerManager::TextCallback([self](const std::string& text) {
            // Opened before anything else, so that each path below, failure included, leaves the
            // button usable again.
            if (self) self->playNowGate.Leave();
            auto* loading = LoadingPanel::instance.Get();
            if (loading) {
                loading->EnableDisableObject(true, false);
                loading->EnableSplashBackground(true);
            }
            LoginResponse::RootObject root;
            Api::ClientServerManager::ParseResponse(text, root);
            auto* gm = GameManager::Instance.Get();
            // Success needs both a game manager and an answer that SetLoggedState accepts;
            // anything else falls through to the error branch at the end.
            if (gm && gm->gameData->SetLoggedState(root)) {
                auto& stack = BackStackManager::Instance();
                // When the home screen takes over, the loading panel is left up on purpose: this
                // path returns without hiding it. With the title screen gone or home already on
                // top there is no replacement, and the panel is closed below.
                if (gm->homeScreen && self && stack.PeekScene() != gm->homeScreen.Get()) {
                    stack.ReplaceScene(gm->homeScreen.Get(), 1);
                    return;
                }
                // Home is already up (or there is none): nothing will take the panel down but us.
                if (!gm->homeScreen)
                    Platform::LogError("signed in as a guest but no home screen is registered on the root");
                if (loading) {
                    loading->EnableSplashBackground(false);
                    loading->EnableDisableObject(false, false);
                }
                return;
            }
            if (loading) loading->EnableDisableObject(false, false);
            // Only the first error of the answer is shown.
            if (!root.errors.empty())
                if (auto* popup = PopupScreen::Instance.Get())
                    popup->DisplayPopupShow(Localize("ERROR"), root.errors.front(), nullptr, true, true);
        }),
        false, false);
}

void TitleScreen::LoginClickEvent() {
    ButtonSound::Play();
    // True means the service has opened a sign-in screen, so no message is needed.
    if (StartupServices::Current().OpenSignIn()) return;
    // The sign-in screen comes with the accounts; until then the player is told so.
    if (auto* popup = PopupScreen::Instance.Get())
        popup->DisplayPopupShow(Localize("SIGN_IN"), Localize("COMING_SOON"), nullptr, true, true);
}

void TitleScreen::ChangeLanguageClickEvent() {
    ButtonSound::Play();
    // Raised before the call, so that a close reported during it still ends with the flag down.
    isLangPopupShown = true;
    if (StartupServices::Current().OpenLanguagePopup()) return;
    Platform::LogInfo("stand-in: the language popup is not installed in this build");
    // No popup opened, so nothing else would lower the flag, and Update would go on ignoring Back.
    OnLanguagePopupClosed();
}

// Whoever shows the language popup has to call this when it closes; until then Back does nothing
// on this screen.
void TitleScreen::OnLanguagePopupClosed() { isLangPopupShown = false; }

void TitleScreen::QuitClickEvent() { Platform::Application::Quit(); }

// Covers the handles that Awake takes from this screen's own tree; a new handle of that kind needs
// a line here too.
void TitleScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(playNowBtn);
    remap.Fix(loginBtn);
    remap.Fix(quitBtn);
    for (auto& h : imgTitleScreens) remap.Fix(h);
    remap.Fix(langFlag);
    remap.Fix(rectBgMover);
}

}  // namespace Quillora::UI
