#include "settings/GameOptionsScreen.h"

#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "settings/SettingsServices.h"
#include "settings/SwitchLook.h"

namespace Quillora::Settings {

void GameOptionsScreen::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    panel.rectTransform = root->Find("Panel");
    panel.hiddenPosition = {0, 500};
    musicToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/Music/Toggle");
    backgroundEffectToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/Effects/Toggle");
    Platform::Handle<GameOptionsScreen> self(this);
    UI::BindClick(root, "Backdrop", [self] { if (self) self->CloseTheScreenClickEvent(); });
    UI::BindClick(root, "Panel/BtnClose", [self] { if (self) self->CloseTheScreenClickEvent(); });
    UI::BindClick(root, "Panel/Items/BtnExit", [self] { if (self) self->ExitTheGameClickEvent(); });
    if (musicToggle) musicToggle->onValueChanged.AddListener([self](bool) { if (self) self->EnableMusicClickEvent(); });
    if (backgroundEffectToggle)
        backgroundEffectToggle->onValueChanged.AddListener([self](bool) { if (self) self->EnableBackgroundClickEvent(); });
    EnableDisableObject(false);
}

void GameOptionsScreen::OnDestroy() {
    if (instance == this) instance.Reset();
}

void GameOptionsScreen::EnableDisableObject(bool b) {
    if (b) {
        if (musicToggle) musicToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsMusicEnabled());
        ShowSwitchState(musicToggle.Get());
        if (backgroundEffectToggle) backgroundEffectToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsSfxEnabled());
        ShowSwitchState(backgroundEffectToggle.Get());
    }
    panel.PlaceHidden();
    gameObject()->SetActive(b);
}

bool GameOptionsScreen::IsOpen() const { return gameObject()->activeSelf(); }

void GameOptionsScreen::OpenSettingsScreen() {
    Platform::Scheduler::Instance().CancelInvoke(this, "SwitchOff");
    EnableDisableObject(true);
    panel.SlideIn(Platform::Ease::OutQuad);
}

void GameOptionsScreen::Close() {
    Platform::Handle<GameOptionsScreen> self(this);
    panel.SlideOut(this, Platform::Ease::OutQuad, [self] { if (self) self->EnableDisableObject(false); });
}

void GameOptionsScreen::CloseTheScreenClickEvent() {
    ButtonSound::Play();
    Close();
}

void GameOptionsScreen::ExitTheGameClickEvent() {
    CloseTheScreenClickEvent();
    BackStackManager::Instance().PopScene();
    SettingsServices::Get().DisplayPromoteDataIfEnabled();
    Audio::AudioManager::Instance().PlayBackgroundMusic();
}

void GameOptionsScreen::EnableMusicClickEvent() {
    ShowSwitchState(musicToggle.Get());
    Audio::AudioManager::Instance().ToggleMusicSettings();
    ButtonSound::Play();
}

void GameOptionsScreen::EnableBackgroundClickEvent() {
    ShowSwitchState(backgroundEffectToggle.Get());
    Audio::AudioManager::ToggleSfxSettings();
    ButtonSound::Play();
}

void GameOptionsScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    CloseTheScreenClickEvent();
}

}  // namespace Quillora::Settings
