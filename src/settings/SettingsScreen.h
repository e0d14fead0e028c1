#pragma once

#include <string>

#include "app/AppEvent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "settings/SlidingPanel.h"

namespace Quillora::Settings {

// The settings panel: music, sound effects, account, support and sign-out. It slides down
// over the current screen and is not a screen of the stack.
//
// Layout (assets/layouts/SettingsScreen.json): Backdrop, Panel/{IPhoneXPadding,
// Header/BtnClose, Items/{Music/Toggle, Effects/Toggle, BtnAccount/Label, BtnSupport,
// LogoutSeparator, BtnLogout, BtnQuit}}.
class SettingsScreen : public Platform::ComponentT<SettingsScreen> {
public:
    static inline Platform::Handle<SettingsScreen> instance;

    Platform::Handle<Platform::GameObject> iPhoneXPadding;
    Platform::Handle<Platform::GameObject> quitBtn;
    Platform::Handle<Platform::GameObject> logoutSeparator;
    Platform::Handle<Platform::Text> menuItemMyAccounts;
    Platform::Handle<Platform::Toggle> musicToggle;
    Platform::Handle<Platform::Toggle> backgroundEffectToggle;
    SlidingPanel panel;  // its rectTransform and hiddenPosition

    // Switches the panel on or off at once, where it was last put.
    void EnableDisableObject(bool b);
    void OpenSettingsScreen();
    void SettingsScreenClickEvent();
    void MyAccountClickEvent();
    void SupportClickEvent();
    void LogoutClickEvent();
    void EnableMusicClickEvent();
    void EnableBackgroundClickEvent();
    void QuitClickEvent();

    bool IsOpen() const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Bind();
    void OnLoadGameData();
    void RefreshToggles();
    void LoadUserName();
    void ShowAccountEntry(const std::string& name);
    void PlaceAtHiddenPosition();

    AppEvent::Id loadSubscription_ = 0;
    AppEvent::Id logoutSubscription_ = 0;
};

}  // namespace Quillora::Settings
