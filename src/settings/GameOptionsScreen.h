#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "settings/SlidingPanel.h"

namespace Quillora::Settings {

// The options panel of a chapter in play: music, sound effects, the reader's comforts
// (auto-advance and its speed, skipping read lines, the text speed and size, reading aloud,
// sound captions, reduced motion), and leaving the chapter.
// It slides down over the gameplay screen from 500 units above.
//
// Layout (assets/layouts/GameOptionsScreen.json): Backdrop, Panel/{BtnClose,
// Items/{Music/Toggle, Effects/Toggle, AutoAdvance/Toggle, AutoAdvanceSpeed/Button/Value,
// Skip/Toggle, TextSpeed/Button/Value, TextSize/Button/Value, ReadAloud/Toggle, Captions/Toggle,
// ReducedMotion/Toggle, BtnExit}}.
class GameOptionsScreen : public Platform::ComponentT<GameOptionsScreen> {
public:
    static inline Platform::Handle<GameOptionsScreen> instance;

    Platform::Handle<Platform::Toggle> musicToggle;
    Platform::Handle<Platform::Toggle> backgroundEffectToggle;
    Platform::Handle<Platform::Toggle> autoAdvanceToggle;
    Platform::Handle<Platform::Toggle> skipToggle;
    Platform::Handle<Platform::Text> autoAdvanceSpeedValue;
    Platform::Handle<Platform::Text> textSpeedValue;
    Platform::Handle<Platform::Text> textSizeValue;
    Platform::Handle<Platform::Toggle> readAloudToggle;
    Platform::Handle<Platform::Toggle> captionsToggle;
    Platform::Handle<Platform::Toggle> reducedMotionToggle;
    SlidingPanel panel;  // hiddenPosition (0, 500)

    void EnableDisableObject(bool b);
    // Called by the gameplay screen's options button.
    void OpenSettingsScreen();
    void CloseTheScreenClickEvent();
    void ExitTheGameClickEvent();
    void EnableMusicClickEvent();
    void EnableBackgroundClickEvent();
    void EnableAutoAdvanceClickEvent();
    // Each press moves to the next speed, round to the first.
    void AutoAdvanceSpeedClickEvent();
    void SkipClickEvent();
    void TextSpeedClickEvent();
    void TextSizeClickEvent();
    // The switches of reading aloud, captions and reduced motion, stored and applied at once.
    void ComfortSwitchClickEvent();
    bool IsOpen() const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Close();
    void ShowReaderSettings();
    void FitPanelHeight();
};

}  // namespace Quillora::Settings
