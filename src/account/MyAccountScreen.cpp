/*
 * Runs the account page: the player's name, sound and vibration switches, language, links to the
 * other account screens, logout and account deletion. Awake finds the controls by path, wires them
 * to the click methods and leaves the page hidden; OnLoadGameData then fills in what depends on
 * the language and the installed services. Each time the page is opened or resumed, Shown adapts
 * it to a guest or a real account and asks the server for the name. Server calls take their
 * headers from the current session, and their callbacks hold a handle to the screen, because it
 * may be gone when the answer arrives.
 */
#include "account/MyAccountScreen.h"

#include "account/AccountCalls.h"
#include "account/AccountLogo.h"
#include "account/AccountResponses.h"
#include "account/AccountScreenParts.h"
#include "account/FBManager.h"
#include "app/ActionEvents.h"
#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/LanguageTables.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "app/PopupScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Strings.h"
#include "platform/engine/PackedSprites.h"
#include "platform/input/Input.h"
#include "platform/ui/ToggleGroup.h"

namespace Quillora::Account {

namespace {
// The pointer is borrowed from the game manager and is null without one. Callers fetch it again
// for each action and test it, and the server callbacks look up the manager anew instead of
// capturing this pointer.
GameData* Session() {
    auto* gm = GameManager::Instance.Get();
    return gm ? gm->gameData.get() : nullptr;
}

// Reads and checks an answer carrying the player's name, and takes the name and the session.
// The game manager, or null when the player was signed out or the server refused (its errors
// are then shown).
GameManager* TakeUserName(const std::string& text, const char* call, GetUserName::RootObject& root) {
    Api::ClientServerManager::ParseResponse(text, root);
    auto* gm = GameManager::Instance.Get();
    if (!gm || gm->Response_IsLoggedOut(root)) return nullptr;
    if (GameManager::Response_HasErrors(root)) {
        gm->Response_ShowErrors(call, root, true);
        return nullptr;
    }
    // Reached only after both checks above, so a refused answer changes neither the energy
    // counters nor the stored name.
    AccountCalls::ApplySession(root);
    gm->gameData->SetUsername(root.payload.username);
    return gm;
}
}  // namespace

// A price of zero or less gives the "free" text. Otherwise each placeholder in the localized text
// is replaced: with 250, "{{ price }}" becomes "250". The search resumes at the spot just
// replaced, which still ends because digits can't contain the placeholder.
std::string MyAccountScreen::PriceText(int price) {
    if (price <= 0) return Localize("CHANGE_GAME_NAME_FREE_TEXT");
    std::string text = Localize("CHANGE_GAME_NAME_TEXT");
    const std::string placeholder = "{{ price }}";
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), std::to_string(price));
    return text;
}

void MyAccountScreen::Awake() {
    // The first screen to wake keeps the shared handle; OnDestroy clears it only if it still
    // refers to that same screen.
    if (!instance) instance = this;
    auto* root = gameObject();
    mergeAccountSection = root->Find(Row("MergeAccount"));
    flag = UI::FindPart<Platform::Image>(root, Row("BtnLanguage/Flag"));
    Language = UI::FindPart<Platform::Text>(root, Row("BtnLanguage/Language"));
    imgLogo = UI::FindPart<Platform::Image>(root, Row("LogoRow/Logo"));
    logoRatio = UI::FindPart<Platform::AspectRatioFitter>(root, Row("LogoRow/Logo"));
    bg = root;
    textChangeNameInformation = UI::FindPart<Platform::Text>(root, Row("NamePrice"));
    inputFieldUserName = FindInput(root, "InputUserName");
    musicToggle = UI::FindPart<Platform::Toggle>(root, Row("MusicToggle"));
    backgroundEffectToggle = UI::FindPart<Platform::Toggle>(root, Row("EffectsToggle"));
    vibrationEffectToggle = UI::FindPart<Platform::Toggle>(root, Row("VibrationToggle"));
    deleteAccountThisGame = UI::FindPart<Platform::Toggle>(root, Row("DeleteGroup/DeleteThisGame"));
    deleteAccountAllGames = UI::FindPart<Platform::Toggle>(root, Row("DeleteGroup/DeleteAllGames"));
    // The two deletion choices exclude each other; both may be off.
    if (auto* group = UI::FindPart<Platform::ToggleGroup>(root, Row("DeleteGroup")))
        for (auto* t : {deleteAccountThisGame.Get(), deleteAccountAllGames.Get()})
            if (t) t->SetGroup(group);

    // The callbacks below capture this handle instead of a raw pointer and test it before use,
    // since buttons' listeners and global events could fire after the screen is destroyed.
    Platform::Handle<MyAccountScreen> self(this);
    auto bind = [&](const std::string& path, void (MyAccountScreen::*fn)()) {
        UI::BindClick(root, path, [self, fn] {
            if (self) (self.Get()->*fn)();
        });
    };
    bind("BtnClose", &MyAccountScreen::CloseClickEvent);
    bind(Row("BtnLanguage"), &MyAccountScreen::ChangeLanguageClickEvent);
    bind(Row("MergeAccount/BtnAlreadyHaveAccount"), &MyAccountScreen::AlreadyQuilloraAccountClickEvent);
    bind(Row("MergeAccount/BtnNoAccountYet"), &MyAccountScreen::DontHaveQuilloraClickEvent);
    bind(Row("DeleteGroup/BtnDelete"), &MyAccountScreen::DeleteAccountClickEvent);
    bind(Row("BtnLogout"), &MyAccountScreen::LogoutClickEvent);
    bind(Row("Links/BtnSettings"), &MyAccountScreen::SettingsButtonClickEvent);
    bind(Row("Links/BtnSupport"), &MyAccountScreen::SupportClickEvent);
    // The three switches share one listener body. It ignores the new value and calls a method that
    // flips the stored setting, so it must stay silent while SyncToggles is writing to the
    // switches; otherwise merely showing a setting would change it.
    for (auto [toggle, fn] : {std::pair{musicToggle.Get(), &MyAccountScreen::EnableMusicClickEvent},
                              std::pair{backgroundEffectToggle.Get(), &MyAccountScreen::EnableBackgroundClickEvent},
                              std::pair{vibrationEffectToggle.Get(), &MyAccountScreen::EnableVibrationClickEvent}})
        if (toggle)
            toggle->onValueChanged.AddListener([self, fn = fn](bool) {
                if (self && !self->syncing_) (self.Get()->*fn)();
            });
    // The rename is sent when editing ends, not on each keystroke, so one edit makes at most one
    // request.
    if (inputFieldUserName)
        inputFieldUserName->onEndEdit.AddListener([self](const std::string& text) {
            if (self) self->UpdateUserName(text);
        });
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (self) self->gameObject()->SetActive(false);
    });
    // Hiding comes last, once everything is bound. The event subscriptions don't depend on the
    // object being active, so OnLoadGameData still reaches the hidden page.
    gameObject()->SetActive(false);
}

void MyAccountScreen::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    if (instance == this) instance.Reset();
}

void MyAccountScreen::OnLoadGameData() {
    ShowLogo(imgLogo.Get());
    const std::string code = Localization::LanguageTables::GetLocaleCode();
    // The flag is replaced only if a sprite for this language code loads; otherwise the previous
    // picture stays.
    if (flag)
        if (auto sprite = Platform::PackedSprites::Load("Flags/" + code)) flag->sprite = sprite;
    if (Language) Language->text = Localization::LanguageTables::GetLanguageName(code);
    SyncToggles();
    // Controls whose service is not installed are not shown.
    const bool language = services && services->HasLanguageChooser();
    UI::SetPartActive(gameObject(), Row("BtnLanguage"), language);
    UI::SetPartActive(gameObject(), Row("Links/BtnSettings"), services && services->HasSettings());
    UI::SetPartActive(gameObject(), Row("Links/BtnSupport"), services && services->SupportScreen());
}

// Copies the audio settings into the switches, never the other way. The silent setter and the
// syncing_ flag both keep the switch listeners from reacting.
void MyAccountScreen::SyncToggles() {
    syncing_ = true;
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsMusicEnabled());
    if (backgroundEffectToggle) backgroundEffectToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsSfxEnabled());
    if (vibrationEffectToggle) vibrationEffectToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsVibrationEnabled());
    syncing_ = false;
}

void MyAccountScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    Shown();
}

void MyAccountScreen::OnScreenResume() {
    CustomScreen::OnScreenResume();
    Shown();
}

void MyAccountScreen::Shown() {
    auto* data = Session();
    // A guest (the server gives guests an id of their own) is offered a real account; the
    // all-games deletion is for real accounts, a guest has no other games.
    const bool guest = !data || data->GetUserId() == 0 || data->IsGuestUser;
    if (mergeAccountSection) mergeAccountSection->SetActive(guest);
    if (deleteAccountAllGames) {
        // Cleared before it is hidden, so a choice made under a real account doesn't linger as an
        // invisible selection for a guest.
        if (guest) deleteAccountAllGames->SetIsOnWithoutNotify(false);
        deleteAccountAllGames->gameObject()->SetActive(!guest);
    }
    // Shows the name already stored at once; LoadUserName overwrites it when the server answers.
    // The silent setter avoids raising change events for text the player didn't type.
    if (inputFieldUserName && data) inputFieldUserName->SetTextWithoutNotify(data->Username());
    SyncToggles();
    // The name and its price are the server's: asked for each time the page opens, since the
    // start-up may come before there is a session to ask with.
    LoadUserName();
}

void MyAccountScreen::Update(float) {
    // The back key closes the page only when it is on top of the stack and neither the language
    // chooser nor a popup is open, so one press doesn't dismiss two layers.
    if (!Platform::Input::backKeyPressed() || isLangPopupShown) return;
    auto* popup = UI::PopupScreen::Instance.Get();
    if (BackStackManager::Instance().PeekScene() == this && !(popup && popup->PopupState())) CloseClickEvent();
}

void MyAccountScreen::LoadUserName() {
    auto* data = Session();
    if (!data || !data->IsUserLoggedIn()) return;
    Platform::Handle<MyAccountScreen> self(this);
    AccountCalls::Send(Api::RestApi::getAPI_GetUserName(data->GetAvatarId()), "GET", nullptr, data->buildAuthDict(),
                       [self](const std::string& text) {
                           GetUserName::RootObject root;
                           auto* gm = TakeUserName(text, "getAPI_GetUserName", root);
                           if (!gm) return;
                           // The price goes into the game data before the screen is tested, so it
                           // is kept even if the page has gone by the time the answer arrives.
                           gm->gameData->ChangePAPrice = root.payload.price;
                           if (!self) return;
                           if (self->inputFieldUserName)
                               self->inputFieldUserName->SetTextWithoutNotify(root.payload.username);
                           if (self->textChangeNameInformation)
                               self->textChangeNameInformation->text = PriceText(root.payload.price);
                       });
}

void MyAccountScreen::UpdateUserName(const std::string& input) {
    auto* data = Session();
    const std::string name = std::string(Platform::Strings::Trim(input));
    // The comparison uses the trimmed text: with "Ana" stored, typing " Ana " sends nothing. This
    // also keeps leaving the field unchanged from starting a rename, which may cost the player.
    if (!data || name == data->Username()) return;
    AccountCalls::ShowLoading(true, false);
    Platform::Handle<MyAccountScreen> self(this);
    AccountCalls::Send(
        Api::RestApi::postAPI_PostUpdateUserName(data->GetAvatarId(), name), "PUT",
        QuilloraChangeUserNameInputParams{name}.ToJson(), data->buildAuthDict(),
        [self](const std::string& text) {
            GetUserName::RootObject root;
            auto* gm = TakeUserName(text, "postAPI_PostUpdateUserName", root);
            if (!gm) return;
            AccountCalls::ShowLoading(false, false);
            // TakeUserName has just stored the name from the answer, so the field ends up showing
            // the server's version rather than what was typed.
            if (self && self->inputFieldUserName)
                self->inputFieldUserName->SetTextWithoutNotify(gm->gameData->Username());
            AccountCalls::ShowMessage(Localize("UPDATE_DONE"));
        },
        /*idempotent=*/true);
}

void MyAccountScreen::ChangeLanguageClickEvent() {
    ButtonSound::Play();
    if (!services || !services->HasLanguageChooser()) return;
    // Set before the chooser opens, so that if it reported back immediately, OnLanguagePopupClosed
    // would still have the last word. Until that call arrives the back key is ignored here.
    isLangPopupShown = true;
    services->OpenLanguageChooser();
}

void MyAccountScreen::OnLanguagePopupClosed() { isLangPopupShown = false; }

// The index refers to the language list in the server's configuration, so the chooser must present
// languages in that same order. With three languages, 0 to 2 are accepted; other values, or a
// missing configuration, change nothing.
void MyAccountScreen::HandleOnLanguageChange(int index) {
    auto* data = Session();
    if (!data || !data->GetBigConfig()) return;
    const auto& langs = data->GetBigConfig()->payload.game.ux.languages.availables;
    if (index >= 0 && index < static_cast<int>(langs.size()))
        Localization::LanguageTables::SetLocaleCode(langs[index].code);
}

// This and the next two methods flip the stored setting instead of reading the switch, so they are
// correct only if the switch matched the setting beforehand. SyncToggles ensures that whenever the
// page is shown.
void MyAccountScreen::EnableMusicClickEvent() {
    Audio::AudioManager::Instance().ToggleMusicSettings();
    ButtonSound::Play();
}
void MyAccountScreen::EnableBackgroundClickEvent() {
    Audio::AudioManager::ToggleSfxSettings();
    ButtonSound::Play();
}
void MyAccountScreen::EnableVibrationClickEvent() {
    Audio::AudioManager::ToggleVibrationSettings();
    ButtonSound::Play();
}
void MyAccountScreen::MenuButtonClickEvent() { ButtonSound::Play(); }

void MyAccountScreen::SettingsButtonClickEvent() {
    ButtonSound::Play();
    if (services) services->OpenSettings();
}

void MyAccountScreen::SupportClickEvent() {
    ButtonSound::Play();
    // Without services or a support screen, the player stays on this page.
    if (auto* support = services ? services->SupportScreen() : nullptr)
        BackStackManager::Instance().ReplaceScene(support, 1);
}

void MyAccountScreen::AlreadyQuilloraAccountClickEvent() {
    ButtonSound::Play();
    if (alreadyHaveAccountScreen) BackStackManager::Instance().PushScene(alreadyHaveAccountScreen.Get(), true);
}

void MyAccountScreen::DontHaveQuilloraClickEvent() {
    ButtonSound::Play();
    if (signupScreen) BackStackManager::Instance().PushScene(signupScreen.Get(), true);
}

// The page is popped first, so the cross-promotion gets its turn only once this screen has left
// the stack.
void MyAccountScreen::CloseClickEvent() {
    ButtonSound::Play();
    BackStackManager::Instance().PopScene();
    if (services) services->AfterAccountScreenClosed();
}

void MyAccountScreen::LogoutClickEvent() {
    ButtonSound::Play();
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    // The stored user is reset before the logout event is raised, so listeners already find the
    // old player gone. This page's own listener hides it, and then the whole stack gives way to
    // the first screen, leaving no signed-in page to go back to.
    gm->gameData->ResetPersistentUser(true);
    Social::FBManager::Instance().LogoutUser();
    ActionEvents::LogoutPlayer();
    if (gm->firstScreen) BackStackManager::Instance().ReplaceAllScenes(gm->firstScreen.Get());
}

void MyAccountScreen::DeleteAccountClickEvent() {
    ButtonSound::Play();
    // The all-games choice counts only while its switch is visible, which it isn't for guests. If
    // both choices were on, all games would win; with neither on, the click does nothing more.
    const bool all =
        deleteAccountAllGames && deleteAccountAllGames->isOn() && deleteAccountAllGames->gameObject()->activeSelf();
    const bool thisGame = deleteAccountThisGame && deleteAccountThisGame->isOn();
    if (!all && !thisGame) return;
    // The address is fixed now and captured by the popup's callback, so what is deleted is what
    // was selected when the button was pressed, not when OK is.
    const std::string uri =
        all ? Api::RestApi::getAPI_deleteAccountAllGames() : Api::RestApi::getAPI_deleteAccountThisGame();
    auto* popup = UI::PopupScreen::Instance.Get();
    if (!popup) return;
    Platform::Handle<MyAccountScreen> self(this);
    popup->DisplayPopupShow(Localize("WARNING_TITLE"), Localize("WARNING_REMOVE_ACCOUNT_TEXT"),
                            std::function<void(int)>([self, uri](int answer) {
                                if (answer == UI::PopupScreen::DIALOG_OK && self) self->SendDelete(uri);
                            }),
                            false, true);
}

// Takes the session again, because the player may have been signed out while the confirmation was
// open. In that case nothing is sent.
void MyAccountScreen::SendDelete(const std::string& uri) {
    auto* data = Session();
    if (!data) return;
    Platform::Handle<MyAccountScreen> self(this);
    AccountCalls::Send(uri, "DELETE", nullptr, data->buildAuthDict(), [self](const std::string& text) {
        LoginResponse::RootObject root;
        Api::ClientServerManager::ParseResponse(text, root);
        auto* gm = GameManager::Instance.Get();
        if (!gm) return;
        // Local data is wiped only after the server confirms with "success"; the steps then follow
        // the same order as a logout. With another status the player stays signed in and is
        // offered a retry.
        if (root.status == "success") {
            gm->gameData->ResetPersistentUser(false);
            Social::FBManager::Instance().LogoutUser();
            ActionEvents::LogoutPlayer();
            if (gm->firstScreen) BackStackManager::Instance().ReplaceAllScenes(gm->firstScreen.Get());
            return;
        }
        gm->Response_ErrorRetry(0, [self] {
            // A retry goes back through the button's method, so the switches are read again and
            // the warning must be confirmed again before a second request.
            if (self) self->DeleteAccountClickEvent();
        });
    });
}

// The list matches the handles that Awake fills from the layout. A control added there needs its
// handle fixed here as well.
void MyAccountScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    for (auto* h : {&mergeAccountSection, &bg}) remap.Fix(*h);
    remap.Fix(flag);
    remap.Fix(imgLogo);
    remap.Fix(Language);
    remap.Fix(logoRatio);
    remap.Fix(textChangeNameInformation);
    remap.Fix(inputFieldUserName);
    for (auto* t : {&musicToggle, &backgroundEffectToggle, &vibrationEffectToggle, &deleteAccountThisGame,
                    &deleteAccountAllGames})
        remap.Fix(*t);
}

}  // namespace Quillora::Account
