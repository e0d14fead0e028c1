#pragma once

#include <memory>

#include "account/AccountServices.h"
#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Quillora::Account {

// The player's account page: the in-game name and its price, language, the three sound
// switches, a guest's two ways to a real account, signing out, and deleting the player's data
// for this game or for every game, each deletion behind a confirmation.
//   Title, BtnClose, Scroll/Viewport/Content/{LogoRow/Logo, InputUserName, NamePrice,
//   BtnLanguage/{Flag,Language}, MusicToggle, EffectsToggle, VibrationToggle,
//   MergeAccount/{BtnAlreadyHaveAccount, BtnNoAccountYet},
//   DeleteGroup/{DeleteThisGame, DeleteAllGames, BtnDelete}, BtnLogout, Links/{BtnSettings, BtnSupport}}
class MyAccountScreen : public Platform::ComponentT<MyAccountScreen, CustomScreen> {
public:
    static inline Platform::Handle<MyAccountScreen> instance;
    static inline Platform::Handle<CustomScreen> signupScreen;
    static inline Platform::Handle<CustomScreen> alreadyHaveAccountScreen;
    static inline std::shared_ptr<AccountServices> services;

    bool isLangPopupShown = false;
    Platform::Handle<Platform::GameObject> mergeAccountSection;
    Platform::Handle<Platform::Image> flag, imgLogo;
    Platform::Handle<Platform::Text> Language;
    Platform::Handle<Platform::AspectRatioFitter> logoRatio;
    Platform::Handle<Platform::GameObject> bg;
    Platform::Handle<Platform::Text> textChangeNameInformation;
    Platform::Handle<Platform::InputField> inputFieldUserName;
    Platform::Handle<Platform::Toggle> musicToggle, backgroundEffectToggle, vibrationEffectToggle;
    Platform::Handle<Platform::Toggle> deleteAccountThisGame, deleteAccountAllGames;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }
    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenResume() override;

    // Asks the server for the name and the price of changing it; nothing without a session.
    void LoadUserName();
    void UpdateUserName(const std::string& input);
    void ChangeLanguageClickEvent();
    void SettingsButtonClickEvent();
    void LogoutClickEvent();
    void SupportClickEvent();
    void EnableMusicClickEvent();
    void EnableBackgroundClickEvent();
    void EnableVibrationClickEvent();
    void CloseClickEvent();
    void AlreadyQuilloraAccountClickEvent();
    void DontHaveQuilloraClickEvent();
    void DeleteAccountClickEvent();
    void MenuButtonClickEvent();
    void HandleOnLanguageChange(int index);
    void OnLanguagePopupClosed();
    // The price text for a name change.
    static std::string PriceText(int price);

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void OnLoadGameData();
    void Shown();
    void SyncToggles();
    void SendDelete(const std::string& uri);
    AppEvent::Id loadSubscription_ = 0, logoutSubscription_ = 0;
    bool syncing_ = false;
};

}  // namespace Quillora::Account
