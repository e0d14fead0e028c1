#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CustomScreen.h"
#include "platform/gfx/Texture.h"
#include "platform/input/PointerEvents.h"
#include "platform/tween/TweenHandle.h"
#include "scene/GamePlayScreenState.h"
#include "story/AutoAdvance.h"
#include "story/BaseGameWrapper.h"
#include "story/ChapterHistory.h"
#include "story/GamePlayScreenParts.h"
#include "story/GamePlayServices.h"
#include "story/ReadAloud.h"
#include "story/ReadLines.h"
#include "story/SkipMode.h"

namespace Platform {
class CanvasGroup;
}

namespace Quillora::GamePlay {

class BaseGameWrapper;
class EndOfChapter;
class GamePlayPhoneCall;
class GamePlayPhoneSMS;
class GameSceneView;
class GameSceneWeather;
class HistoryPanel;

// The screen on which a chapter is played. It takes one step at a time from the chapter
// session, stages it (stage, weather, filters, phones, then the text bubbles and the
// player's choices) and turns a tap, an answer button or a typed text into the next answer.
//
// A step, in order: close the previous bubbles (0.5 s when any showed) → elements (weather,
// filters, speaker) → new view (the stage's own time v) → bubbles (0.5 s fade) → 0.5 s later
// the player may proceed. The step's picture, vibration and sound start at once.
class GamePlayScreen : public Platform::ComponentT<GamePlayScreen, CustomScreen>,
                       public Platform::IPointerClickHandler {
public:
    static constexpr float TIME_BUBBLE_FADEOUT = 0.5f;
    static constexpr float TIME_BUBBLE_FADEIN = 0.5f;
    static constexpr int GAMEPLAYSTATE_ENTERING = 1;
    static constexpr int GAMEPLAYSTATE_NORMAL = 2;
    static constexpr float TAP_HINT_DELAY = 3.f;
    // Canvas units between the top of the shown bubble and the centre of the hint's hand.
    static constexpr float TAP_HINT_GAP = 48.f;
    static constexpr float TOP_PANEL_STAY = 5.f;
    static constexpr float TOP_PANEL_SHOWN_Y = -120.f;
    static constexpr float TOP_PANEL_HIDDEN_Y = 100.f;
    static constexpr float BOTTOM_BUTTON_SHOWN_Y = 0.f;
    static constexpr float BOTTOM_BUTTON_HIDDEN_Y = -140.f;
    static constexpr float ME_TEXT_LEFT_PADDING = 20.f;
    // Immediate re-runs of a step's extra events after its picture failed to download;
    // after the last one the step goes on without the picture.
    static constexpr int EVENT_IMAGE_RETRIES = 1;
    static constexpr int ANSWER_BUTTONS = GamePlayScreenParts::ANSWER_BUTTONS;
    // Answer buttons keep their full height while they fit between the bottom margin and the
    // top bar, and shrink (not below the minimum) when many answers meet a short screen.
    static constexpr float ANSWER_HEIGHT = 86.f;
    static constexpr float ANSWER_MIN_HEIGHT = 56.f;
    static constexpr float ANSWERS_TOP_RESERVE = 120.f;
    static constexpr float PANEL_SIDE_MARGIN = 12.f;
    // Width an answer's label leaves free inside its button, half on each side: a free answer,
    // and one with a price mark (which then stays clear of the centred label).
    static constexpr float ANSWER_LABEL_MARGIN = 60.f;
    static constexpr float ANSWER_PRICED_LABEL_MARGIN = 220.f;

    static constexpr const char* LAYOUT_NAME = "GamePlayScreen";
    static constexpr const char* INVOKE_SHOW_ELEMENTS = "ShowElements";
    static constexpr const char* INVOKE_APPLY_NEW_VIEW = "Anim_ApplyNewView";
    static constexpr const char* INVOKE_BUBBLES_SHOW = "Anim_ApplyBubblesShow";
    static constexpr const char* INVOKE_NEXT_ENABLED = "EnableNext";
    static constexpr const char* INVOKE_TAP_HINT = "ShowTapHint";
    static constexpr const char* INVOKE_TOP_PANEL_HIDE = "OnTopScreenClicked";
    static constexpr const char* INVOKE_PUT_ANSWER = "_PutChapterAnswer";
    static constexpr const char* INVOKE_EVENT_FRAME = "EventImageFrameAnim";
    static constexpr const char* INVOKE_HIDE_CAPTION = "HideSoundCaption";
    // A sound's caption shows this long, below the top bar.
    static constexpr float SOUND_CAPTION_SECONDS = 2.5f;
    static constexpr float SOUND_CAPTION_Y = -150.f;

    static inline Platform::Handle<GamePlayScreen> Instance;
    static inline bool isOpenChildObject = false;

    // Builds the screen from its layout under `canvas` (below the overlays), hidden, bound to
    // `wrapper`, the stage `sceneView` and its `weather`, reaching other subsystems through
    // `services` (which must outlive the screen; none: the stand-ins of DefaultGamePlayServices).
    // Nullptr (reason logged) on failure.
    static GamePlayScreen* Create(Platform::GameObject* canvas, BaseGameWrapper* wrapper, GameSceneView* sceneView,
                                  GameSceneWeather* weather, GamePlayServices* services = nullptr);

    // The phones and the end panel the screen drives; each may be absent (a step then goes on
    // without it). The SMS phone's tap hint is pointed at this screen.
    void SetParts(GamePlayPhoneSMS* sms, GamePlayPhoneCall* call, EndOfChapter* end);
    GamePlayServices& Services() const { return *services_; }
    void SetServices(GamePlayServices& services) { services_ = &services; }

    BaseGameWrapper* wrapper = nullptr;
    Platform::Handle<GameSceneView> sceneView;
    Platform::Handle<GameSceneWeather> weather;
    GamePlayScreenState currState, prevState;
    int gamePlayState = GAMEPLAYSTATE_ENTERING;
    int currentChapterId = 29;
    bool clicksAnywhereEnabled = true;
    int answerSelected = 1;
    double startTick = 0;
    bool nextEnabled = false;
    bool isTextTyping = false;
    Platform::Handle<TypeWriter::TextTypewriterEffect> currentTextTyping;
    GamePlayScreenParts parts;
    Platform::Handle<GamePlayPhoneSMS> smsPhone;
    Platform::Handle<GamePlayPhoneCall> callPhone;
    Platform::Handle<EndOfChapter> endOfChapter;
    // The reader's history: what the chapter has shown and answered so far, and its panel.
    ChapterHistory history;
    Platform::Handle<HistoryPanel> historyPanel;
    // Goes on from a plain step by itself once its line is read (off until the player turns it on).
    AutoAdvance autoAdvance;
    // Hurries through the lines read in an earlier play (remembered per player and chapter).
    SkipMode skipMode;
    ReadLines readLines;
    // Speaks each line as it appears (off until the player turns it on).
    ReadAloud readAloud;

    // --- screen stack ---
    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenResume() override;
    void OnScreenClose() override;

    // --- a step ---
    void SetupChapterData();
    float Anim_ClosePrevItems();
    void ShowElements();
    // The speaker's name plate: the voice triangle and the gender's colours (the stage's side
    // of the speaker is SceneStaging's).
    void SetupNPC();
    void Anim_ApplyNewView();
    void Anim_ApplyBubblesShow();
    void ShowExtraEvents();
    void OnTypeTextCompleted();
    void OnDataParsed(const GamePlayScreenState& state);
    // The server would not take the answer: say why and let the player answer the same step again.
    void OnAnswerRefused(const BaseGameWrapper::AnswerRefusal& refusal);

    // --- the player ---
    void OnPointerClick(const Platform::PointerEventData& e) override;
    void OnAnswerButton(int n);
    void OnAnswerButton(int n, bool ignoreNextEnabled);
    void OnInputDataOK();
    void GamesOptionsClickEvent();
    void DressUpClickEvent();
    void ScreenshotClickEvent();
    void BtnEventImageClicked();
    void OnTopScreenClicked();
    void UpdateOpenChildObject();
    void BackEvent();
    // The history button, Page Up and a downward swipe: the chapter's lines so far, over the play.
    void HistoryClickEvent();
    bool HistoryOpen() const;
    // The reader's settings from preferences, at once: auto-advance, the typewriters' rate, the
    // text size, reading aloud and captions.
    void ApplyReaderSettings();
    // The options' skip switch: hurry from this step on if its line was read before.
    void SetSkipping(bool on);
    // The caption of a sound cue, from its file's name ("[thunder]"); empty without a name.
    static std::string SoundCaption(const std::string& url);
    // The caption shown for the step's sound, when captions are on.
    Platform::Handle<Platform::Text> SoundCaptionText() const { return soundCaption_; }
    // The typed text to send: the field's text trimmed, else the placeholder's, trimmed.
    std::string InputText() const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    bool Bind(std::string& error);
    void StartNewStep();
    void ProceedByTap();
    // Auto-advance's step forward: false while the step cannot be left yet.
    bool ProceedAutomatically();
    // A step the player leaves with a tap: no choice, no typed answer, not the chapter's end.
    bool IsPlainStep() const;
    void SendDelayedChapterAnswer();
    void _PutChapterAnswer();
    void ShowText(BubbleParts& bubble, const std::string& value);
    void ApplyTextSize(float factor);
    void ShowSoundCaption();
    // The step's line into the history and the lines read, as it appears; whether it had been
    // read before (a step without a line has nothing left to read).
    bool RecordLine();
    // The step's line is on screen in full: skipping or auto-advance may go on from it.
    void OnLineRead();
    void FadePanel(Platform::CanvasGroup* group, Platform::TweenHandle& tween, float to, std::function<void()> done);
    void FadeOut(BubbleParts& bubble, Platform::TweenHandle& tween, bool (*showsKind)(const GamePlayScreenState&),
                 bool isAvatarBubble);
    void FitAnswerButtons(int shown);
    // Each answer's energy mark; the label keeps clear of it on both sides so it stays centred.
    void ShowAnswerPrices(int shown);
    // An input step starts with an empty, focused field that shows what is typed as typed.
    void ResetInputField();
    void RefreshEnergy();
    void KeepSmsClearOfAnswers();
    void HideAllPanels();
    void HideTapHint();
    void ShowTapHint();
    void PlaceTapHint();
    void HideEventImage();
    void LoadEventImage(int stepSerial);
    void RunEventFrameAnim();
    void PlayTapSound();
    void PlayClickSound();
    bool LoadingPanelShows() const;
    bool DressingEnabled() const;
    bool FullScreenAvatar() const;
    void Track(const std::string& name, const std::string& description);
    void Later(const char* name, float delay, void (GamePlayScreen::*fn)());

    Platform::TweenHandle narrativeFade_, npcFade_, meFade_, thoughtsFade_, answersFade_, inputFade_;
    Platform::TweenHandle topPanelMove_, bottomButtonMove_, frameMove_;
    // Counts steps, so that a download finishing after its step has gone shows nothing.
    int stepSerial_ = 0;
    int eventImageRetries_ = EVENT_IMAGE_RETRIES;
    int shownEnergy_ = -1;
    // The bubbles' texts at the normal size, so that any size step scales from the layout's.
    std::vector<std::pair<Platform::Handle<Platform::Text>, float>> textBaseSizes_;
    float textScale_ = 1.f;
    Platform::Handle<Platform::Text> soundCaption_;
    // The answer sent, kept in the history once the next step shows it was taken.
    HistoryEntry pendingAnswer_;
    bool lineReadBefore_ = false;
    bool bound_ = false;
    GamePlayServices* services_ = nullptr;
};

}  // namespace Quillora::GamePlay
