/*
 * Binds the rows of the in-chapter options panel to the audio settings, the reader settings and
 * the running play screen. Opening refreshes the switches, parks the panel at its hidden place and
 * slides it in; closing slides it out and switches the object off after a delay. The reader
 * handlers share one path: change the value, let the play screen take it over if there is one,
 * then redraw the rows from the values now in force.
 */
#include "settings/GameOptionsScreen.h"

#include <algorithm>

#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Canvas.h"
#include "settings/SettingsServices.h"
#include "settings/SwitchLook.h"
#include "stage/ReducedMotion.h"
#include "story/GamePlayScreen.h"
#include "story/ReaderSettings.h"

namespace Quillora::Settings {

// The first screen to wake becomes the shared instance; a later one leaves it alone. The listeners
// hold a handle and test it before calling, so a click that arrives after the screen is gone does
// nothing.
void GameOptionsScreen::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    panel.rectTransform = root->Find("Panel");
    panel.hiddenPosition = {0, 500};
    musicToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/Music/Toggle");
    backgroundEffectToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/Effects/Toggle");
    autoAdvanceToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/AutoAdvance/Toggle");
    skipToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/Skip/Toggle");
    readAloudToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/ReadAloud/Toggle");
    captionsToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/Captions/Toggle");
    reducedMotionToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Items/ReducedMotion/Toggle");
    textSizeValue = UI::FindPart<Platform::Text>(root, "Panel/Items/TextSize/Button/Value");
    Platform::Handle<GameOptionsScreen> self(this);
    UI::BindClick(root, "Panel/Items/TextSize/Button", [self] {
        if (self) self->TextSizeClickEvent();
    });
    // These three share one handler, which ignores the value passed to the listener and reads the
    // switches itself.
    for (auto* toggle : {readAloudToggle.Get(), captionsToggle.Get(), reducedMotionToggle.Get()})
        if (toggle)
            toggle->onValueChanged.AddListener([self](bool) {
                if (self) self->ComfortSwitchClickEvent();
            });
    autoAdvanceSpeedValue = UI::FindPart<Platform::Text>(root, "Panel/Items/AutoAdvanceSpeed/Button/Value");
    textSpeedValue = UI::FindPart<Platform::Text>(root, "Panel/Items/TextSpeed/Button/Value");

    UI::BindClick(root, "Panel/Items/AutoAdvanceSpeed/Button", [self] {
        if (self) self->AutoAdvanceSpeedClickEvent();
    });
    UI::BindClick(root, "Panel/Items/TextSpeed/Button", [self] {
        if (self) self->TextSpeedClickEvent();
    });
    if (autoAdvanceToggle)
        autoAdvanceToggle->onValueChanged.AddListener([self](bool) {
            if (self) self->EnableAutoAdvanceClickEvent();
        });
    if (skipToggle)
        skipToggle->onValueChanged.AddListener([self](bool) {
            if (self) self->SkipClickEvent();
        });
    UI::BindClick(root, "Backdrop", [self] {
        if (self) self->CloseTheScreenClickEvent();
    });
    UI::BindClick(root, "Panel/BtnClose", [self] {
        if (self) self->CloseTheScreenClickEvent();
    });
    UI::BindClick(root, "Panel/Items/BtnExit", [self] {
        if (self) self->ExitTheGameClickEvent();
    });
    if (musicToggle)
        musicToggle->onValueChanged.AddListener([self](bool) {
            if (self) self->EnableMusicClickEvent();
        });
    if (backgroundEffectToggle)
        backgroundEffectToggle->onValueChanged.AddListener([self](bool) {
            if (self) self->EnableBackgroundClickEvent();
        });
    EnableDisableObject(false);
}

// Only the screen that holds the shared instance clears it, so destroying a second one leaves the
// first reachable.
void GameOptionsScreen::OnDestroy() {
    if (instance == this) instance.Reset();
}

// Either way the panel jumps to its hidden position and its running tweens stop, so a slide must
// be started after this call, not before it.
void GameOptionsScreen::EnableDisableObject(bool b) {
    if (b) {
        // Set without notifying: the music and effects handlers ask the audio manager to toggle
        // and pass no value, so a notification here would change the very setting being shown.
        if (musicToggle) musicToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsMusicEnabled());
        ShowSwitchState(musicToggle.Get());
        if (backgroundEffectToggle) backgroundEffectToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsSfxEnabled());
        ShowSwitchState(backgroundEffectToggle.Get());
        ShowReaderSettings();
    }
    panel.PlaceHidden();
    gameObject()->SetActive(b);
}

bool GameOptionsScreen::IsOpen() const { return gameObject()->activeSelf(); }

void GameOptionsScreen::OpenSettingsScreen() {
    // A close still under way has a "SwitchOff" call queued with this screen as its owner. Left in
    // place, it would hide the panel again soon after it was reopened.
    Platform::Scheduler::Instance().CancelInvoke(this, "SwitchOff");
    EnableDisableObject(true);
    panel.SlideIn(Platform::Ease::OutQuad);
}

// The object stays active during the slide, since the callback that deactivates it runs only after
// the panel's switch-off delay.
void GameOptionsScreen::Close() {
    Platform::Handle<GameOptionsScreen> self(this);
    panel.SlideOut(this, Platform::Ease::OutQuad, [self] {
        if (self) self->EnableDisableObject(false);
    });
}

void GameOptionsScreen::CloseTheScreenClickEvent() {
    ButtonSound::Play();
    Close();
}

// The close only starts the slide; the scene is popped at once, without waiting for the panel to
// be gone.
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

void GameOptionsScreen::ShowReaderSettings() {
    using GamePlay::ReaderSettings;
    if (autoAdvanceToggle) autoAdvanceToggle->SetIsOnWithoutNotify(ReaderSettings::AutoAdvance());
    ShowSwitchState(autoAdvanceToggle.Get());
    auto* play = GamePlay::GamePlayScreen::Instance.Get();
    // Skipping is read from the play screen, not from ReaderSettings, and shows as off when there
    // is no play screen.
    if (skipToggle) skipToggle->SetIsOnWithoutNotify(play && play->skipMode.Active());
    ShowSwitchState(skipToggle.Get());
    if (autoAdvanceSpeedValue)
        autoAdvanceSpeedValue->text = Localize(ReaderSettings::SpeedLabelKey(ReaderSettings::AutoAdvanceSpeedStep()));
    if (textSpeedValue) textSpeedValue->text = Localize(ReaderSettings::SpeedLabelKey(ReaderSettings::TextSpeedStep()));
    if (textSizeValue) textSizeValue->text = Localize(ReaderSettings::SizeLabelKey(ReaderSettings::TextSizeStep()));
    const std::pair<Platform::Toggle*, bool> switches[] = {
        {readAloudToggle.Get(), ReaderSettings::ReadAloud()},
        {captionsToggle.Get(), ReaderSettings::Captions()},
        {reducedMotionToggle.Get(), GamePlay::ReducedMotion::Enabled()}};
    for (const auto& [toggle, on] : switches)
        if (toggle) {
            toggle->SetIsOnWithoutNotify(on);
            ShowSwitchState(toggle);
        }
}

// A missing switch counts as off here, and that is stored.
void GameOptionsScreen::EnableAutoAdvanceClickEvent() {
    GamePlay::ReaderSettings::SetAutoAdvance(autoAdvanceToggle && autoAdvanceToggle->isOn());
    if (auto* play = GamePlay::GamePlayScreen::Instance.Get()) play->ApplyReaderSettings();
    ShowReaderSettings();
    ButtonSound::Play();
}

void GameOptionsScreen::AutoAdvanceSpeedClickEvent() {
    using GamePlay::ReaderSettings;
    // The remainder wraps the last step round to the first: with three speeds, step 2 would give 3
    // % 3 = 0. The text speed and text size buttons work the same way.
    ReaderSettings::SetAutoAdvanceSpeedStep((ReaderSettings::AutoAdvanceSpeedStep() + 1) %
                                            ReaderSettings::AUTO_ADVANCE_SPEEDS);
    if (auto* play = GamePlay::GamePlayScreen::Instance.Get()) play->ApplyReaderSettings();
    ShowReaderSettings();
    ButtonSound::Play();
}

// The redraw reads the skip state back, so the switch ends on what the play screen really does and
// falls back to off when there is none.
void GameOptionsScreen::SkipClickEvent() {
    if (auto* play = GamePlay::GamePlayScreen::Instance.Get()) play->SetSkipping(skipToggle && skipToggle->isOn());
    ShowReaderSettings();
    ButtonSound::Play();
}

void GameOptionsScreen::TextSpeedClickEvent() {
    using GamePlay::ReaderSettings;
    ReaderSettings::SetTextSpeedStep((ReaderSettings::TextSpeedStep() + 1) % ReaderSettings::TEXT_SPEEDS);
    if (auto* play = GamePlay::GamePlayScreen::Instance.Get()) play->ApplyReaderSettings();
    ShowReaderSettings();
    ButtonSound::Play();
}

void GameOptionsScreen::FitPanelHeight() {
    // The panel is taller than a landscape screen: it shrinks as a whole so that every row and
    // the way out stay on screen.
    Platform::GameObject* p = panel.rectTransform.Get();
    auto* canvas = gameObject()->GetComponentInParent<Platform::Canvas>();
    // Without a canvas or usable sizes the present scale is kept, and neither division can meet a
    // zero.
    if (!p || !canvas || canvas->scaleFactor() <= 0) return;
    // Screen height turned into canvas units, the unit of the panel's own height: 720 at a scale
    // factor of 1.5 gives 480.
    const float room = gameObject()->transform.screenRect.height / canvas->scaleFactor();
    const float height = p->transform.sizeDelta.y;
    if (room <= 0 || height <= 0) return;
    // A panel 600 high in a room of 480 gets 480 / 600 = 0.8; one that fits stays at 1 and is
    // never enlarged. The scale does not alter sizeDelta, so repeating this every frame does not
    // shrink the panel further.
    const float k = std::min(1.f, room / height);
    p->transform.localScale = {k, k, p->transform.localScale.z};
}

void GameOptionsScreen::Update(float) {
    FitPanelHeight();
    if (!Platform::Input::backKeyPressed()) return;
    // An open popup keeps the back key to itself, so one press does not also close the panel
    // beneath it.
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    CloseTheScreenClickEvent();
}

void GameOptionsScreen::TextSizeClickEvent() {
    ButtonSound::Play();
    using GamePlay::ReaderSettings;
    ReaderSettings::SetTextSizeStep((ReaderSettings::TextSizeStep() + 1) % ReaderSettings::TEXT_SIZES);
    if (auto* play = GamePlay::GamePlayScreen::Instance.Get()) play->ApplyReaderSettings();
    ShowReaderSettings();
}

// Whichever of the three switches changed, all are written back; the untouched ones still show
// their stored value. A missing switch leaves its setting as it was.
void GameOptionsScreen::ComfortSwitchClickEvent() {
    ButtonSound::Play();
    using GamePlay::ReaderSettings;
    if (readAloudToggle) ReaderSettings::SetReadAloud(readAloudToggle->isOn());
    if (captionsToggle) ReaderSettings::SetCaptions(captionsToggle->isOn());
    if (reducedMotionToggle) GamePlay::ReducedMotion::SetEnabled(reducedMotionToggle->isOn());
    if (auto* play = GamePlay::GamePlayScreen::Instance.Get()) play->ApplyReaderSettings();
    ShowReaderSettings();
}

}  // namespace Quillora::Settings
