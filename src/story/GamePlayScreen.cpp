/*
 * Runs one chapter of the story step by step: each step's state is turned into bubbles, answers,
 * an input field, phone messages, pictures and sounds. StartNewStep moves currState to prevState,
 * the caller fills currState, and SetupChapterData fades out what the old step showed, stages the
 * new one and ends in Anim_ApplyBubblesShow. These stages are chained by named delayed calls on
 * the scheduler, and each works out what to open or close by comparing the two states. Until the
 * last stage's timer sets nextEnabled, the step is not ready to be left. stepSerial_ tells late
 * downloads whether their step is still the current one.
 */
#include "story/GamePlayScreen.h"

#include <algorithm>

#include "app/AudioManager.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/ScreenCanvas.h"
#include "app/Utils.h"
#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "stage/SceneStaging.h"
#include "stage/TapAnimation.h"
#include "story/BaseGameWrapper.h"
#include "story/DefaultGamePlayServices.h"
#include "story/EndOfChapter.h"
#include "story/GamePlayKeys.h"
#include "story/GamePlayPhoneCall.h"
#include "story/GamePlayPhoneSMS.h"
#include "story/HistoryPanel.h"
#include "story/HistorySwipe.h"
#include "story/ReaderSettings.h"
#include "story/StoryComponents.h"
#include "story/TextTypewriterEffect.h"

namespace Quillora::GamePlay {

namespace {

// These tests are passed to FadeOut as function pointers and are asked when the fade ends, against
// the step that is current by then. A panel that the new step uses again is therefore left active.
bool ShowsNarrative(const GamePlayScreenState& s) { return s.sceneHasNarrative; }
bool ShowsNPC(const GamePlayScreenState& s) { return s.sceneHasNPC; }
bool ShowsMe(const GamePlayScreenState& s) { return s.sceneHasMe; }
bool ShowsThoughts(const GamePlayScreenState& s) { return s.sceneHasMeThoughts; }
bool IsAvatarStep(const GamePlayScreenState& s) { return SceneStaging::IsAvatarStep(s); }

// Layout parts may be missing, so an empty handle is passed over instead of being an error for the
// caller.
void SetActive(const Platform::Handle<Platform::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Recolor(BubbleParts& b, Platform::Color background, Platform::Color text) {
    if (b.namePlateBackground) b.namePlateBackground->color = background;
    if (b.namePlateText) b.namePlateText->color = text;
}

}  // namespace

// Returns null when the layout can't be loaded or there is no canvas to hold it. The scene view,
// the weather and the wrapper may be null, and the code below tests for them wherever it uses
// them.
GamePlayScreen* GamePlayScreen::Create(Platform::GameObject* canvas, BaseGameWrapper* wrapper, GameSceneView* sceneView,
                                       GameSceneWeather* weather, GamePlayServices* services) {
    RegisterStoryComponents();
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    Platform::GameObject* go = canvas ? ScreenCanvas::AddScreen(canvas, std::move(built.root)) : nullptr;
    if (!go) {
        Platform::LogError("the gameplay screen needs a canvas to live under");
        return nullptr;
    }
    auto* screen = go->AddComponent<GamePlayScreen>();
    go->AddComponent<GamePlayKeys>()->screen = screen;
    go->AddComponent<HistorySwipe>()->screen = screen;
    screen->wrapper = wrapper;
    screen->sceneView = sceneView;
    screen->weather = weather;
    // A caller without services of its own gets the shared default, so services_ is set before any
    // step can ask for a sprite, a sound or the avatar.
    screen->services_ = services ? services : &DefaultGamePlayServices::Shared();
    if (HistoryPanel* panel = HistoryPanel::Create(go)) {
        screen->historyPanel = panel;
        // The callbacks given to other objects hold a handle and not `this`, because those objects
        // can outlive the screen; a call that comes too late then does nothing.
        Platform::Handle<GamePlayScreen> self(screen);
        panel->onClosed = [self] {
            if (self) self->UpdateOpenChildObject();
        };
    }
    if (wrapper) {
        Platform::Handle<GamePlayScreen> self(screen);
        wrapper->onAnswerRefused = [self](const BaseGameWrapper::AnswerRefusal& refusal) {
            if (self) self->OnAnswerRefused(refusal);
        };
    }
    if (sceneView) {
        Platform::Handle<GamePlayScreen> self(screen);
        // Only an empty slot is filled, so a loader or scale function installed earlier stays in
        // force. The scale function below holds the plain wrapper pointer, so the wrapper has to
        // live as long as the scene view may call it.
        if (!sceneView->spriteLoader)
            sceneView->spriteLoader = [self](const std::string& key) -> Platform::SpritePtr {
                return self ? self->Services().LoadSprite(key) : nullptr;
            };
        if (!sceneView->npcScaleFactor && wrapper)
            sceneView->npcScaleFactor = [wrapper] { return wrapper->GetConfigNPCScaleFactor(); };
    }
    return screen;
}

// Call this before OnScreenInit: the phones get their CustomInit there, and the message phone its
// text size, only if they are already known. Each part may be null, and the steps then go on
// without it.
void GamePlayScreen::SetParts(GamePlayPhoneSMS* sms, GamePlayPhoneCall* call, EndOfChapter* end) {
    smsPhone = sms;
    callPhone = call;
    endOfChapter = end;
    if (!sms) return;
    // Scheduled on this screen under its own name, so that hiding the hint also cancels a
    // pending one from the phone.
    Platform::Handle<GamePlayScreen> self(this);
    sms->showTapHint = [self](float delay) {
        GamePlayScreen* screen = self.Get();
        if (!screen) return;
        Platform::Scheduler::Instance().Invoke(screen, INVOKE_TAP_HINT, delay, [] {
            if (Helpers::TapAnimation::instance) Helpers::TapAnimation::instance->EnableDisableObject(true);
        });
    };
}

void GamePlayScreen::Awake() {
    Instance = this;
    Platform::Handle<GamePlayScreen> self(this);
    // Both automatic modes go on through the same ProceedAutomatically. The callback answers true
    // when the screen no longer exists, without touching it.
    autoAdvance.Attach(this, [self] { return !self || self->ProceedAutomatically(); });
    readAloud.Attach(gameObject());
    skipMode.Attach(this, [self] { return !self || self->ProceedAutomatically(); });
    std::string error;
    // Bind has to come before HideAllPanels, which works on the parts it finds. A failed bind is
    // only logged, which is why later code tests the parts before use.
    if (!Bind(error)) Platform::LogError("GamePlayScreen layout: " + error);
    currState = GamePlayScreenState();
    prevState = GamePlayScreenState();
    HideAllPanels();
    gameObject()->SetActive(false);
}

void GamePlayScreen::OnDestroy() {
    // Instance is cleared only while it still points here, so that a screen created later and
    // already registered is not lost when the older one is destroyed.
    if (Instance == this) Instance.Reset();
    Platform::Scheduler::Instance().CancelInvoke(this);
    // This also ends the message routines of the phone, which Anim_ApplyBubblesShow starts with
    // this screen as their owner.
    Platform::Scheduler::Instance().StopAllRoutines(this);
}

// --- opening --------------------------------------------------------------------------

void GamePlayScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    Services().ClearAvatarObjects();

    // The parameters go by position: the chapter's number, then the two halves of the top panel's
    // line. {"12", "Rain", "Part One"} opens chapter 12 under "Rain, Part One". With no parameters
    // the current chapter is kept, and text that is not a number gives 0.
    currentChapterId = parameters.empty() ? currentChapterId : std::atoi(parameters[0].c_str());
    {
        GameManager* root = GameManager::Instance.Get();
        // History and read lines are kept per player and chapter; without loaded game data they
        // are opened for player 0.
        const int player = root && root->gameData ? root->getGameData().GetUserId() : 0;
        history.Open(player, currentChapterId);
        readLines.Open(player, currentChapterId);
    }
    ApplyReaderSettings();
    pendingAnswer_ = HistoryEntry();
    if (historyPanel) historyPanel->Close();
    startTick = Platform::Time::time();

    // The splash background stays up while the state is ENTERING; the first ShowExtraEvents
    // switches to NORMAL and takes it down.
    gamePlayState = GAMEPLAYSTATE_ENTERING;
    if (wrapper) wrapper->EnableLoadingPanelSplashBackground(true);

    // Both states are emptied because StartNewStep copies one into the other. Anything left from
    // an earlier visit would make the first step fade out panels or slide away a phone that is not
    // there.
    currState.Reset();
    prevState.Reset();
    if (sceneView) {
        sceneView->EnableDisable(true);
        sceneView->CustomInit();
    }
    if (weather) {
        weather->EnableDisable(true);
        weather->CustomInit();
    }
    if (callPhone) callPhone->CustomInit();
    if (smsPhone) smsPhone->CustomInit();

    isOpenChildObject = false;
    isTextTyping = false;
    currentTextTyping.Reset();
    if (wrapper) {
        // The avatar's two bubbles keep one colour for the whole visit, so they are coloured here.
        // The NPC's plate depends on the speaker's gender and is coloured for each step in
        // SetupNPC.
        const Platform::Color plate = wrapper->GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR);
        const Platform::Color label = wrapper->GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_TEXT_COLOR);
        Recolor(parts.me, plate, label);
        Recolor(parts.thoughts, plate, label);
    }

    HideTapHint();
    HideAllPanels();

    if (DressingEnabled()) {
        Services().LoadCurrentDressing();
    } else {
        SetActive(parts.dressUpButton, false);
    }

    auto& scheduler = Platform::Scheduler::Instance();
    // Pending hides and running moves are stopped before the positions are written; a tween still
    // alive would overwrite them on its next update.
    scheduler.CancelInvoke(this, INVOKE_TOP_PANEL_HIDE);
    topPanelMove_.Kill(false);
    bottomButtonMove_.Kill(false);
    if (parts.topPanel) parts.topPanel->transform.anchoredPosition = {0, TOP_PANEL_HIDDEN_Y};
    if (parts.bottomDressUpButton) parts.bottomDressUpButton->transform.anchoredPosition = {0, BOTTOM_BUTTON_HIDDEN_Y};
    if (parts.topPanelText) {
        const std::string line = parameters.size() > 1 ? parameters[1] : std::string();
        const std::string title = parameters.size() > 2 ? parameters[2] : std::string();
        parts.topPanelText->text = line + ", " + title;
    }
    OnTopScreenClicked();

    // The order matters: StartNewStep empties currState, so the initial state must be copied in
    // after it. Done the other way round, the first step would end up in prevState and be closed
    // instead of shown.
    StartNewStep();
    if (wrapper) wrapper->GetInitialGamePlayScreenState().CopyTo(currState);
    nextEnabled = false;
    SetupChapterData();
}

void GamePlayScreen::StartNewStep() {
    // An automatic step still waiting belongs to the line being left; without the cancel it could
    // fire during the next step and pass over it.
    autoAdvance.Cancel();
    skipMode.Cancel();
    currState.CopyTo(prevState);
    currState.Reset();
    SceneStaging::StartStep(sceneView.Get(), weather.Get());
}

// --- a step ---------------------------------------------------------------------------

void GamePlayScreen::SetupChapterData() {
    // Each step gets a new number. LoadEventImage carries it along and drops a picture whose
    // number no longer matches.
    ++stepSerial_;
    eventImageRetries_ = EVENT_IMAGE_RETRIES;
    if (!currState.endOfChapter_Completed) {
        answerSelected = 1;
        if (GameSceneView* view = sceneView.Get())
            SceneStaging::AddElements(*view, currState, DressingEnabled() && FullScreenAvatar());
        // The old step's items are closed first, and the new elements wait until that fade is
        // over. ShowExtraEvents does not wait, so downloads begin during the fade. It must still
        // come after Anim_ClosePrevItems, which hides the picture holder and would also hide a new
        // picture delivered at once.
        HideTapHint();
        const float d = Anim_ClosePrevItems();
        if (d > 0) Later(INVOKE_SHOW_ELEMENTS, d, &GamePlayScreen::ShowElements);
        else ShowElements();
        ShowExtraEvents();
        return;
    }

    // A finished chapter starts its next play with an empty history.
    history.Forget();
    if (EndOfChapter* panel = endOfChapter.Get()) {
        panel->SetChapterData(currState);
        panel->OnChapterEnded();
    } else {
        Platform::LogWarning("the chapter ended but no end-of-chapter panel is installed");
    }
    Track("end_of_chapter", "End Of Chapter {" + std::to_string(currentChapterId) + "}");
    if (sceneView) sceneView->CleanForEndOfChapter();
    if (weather) weather->CleanForEndOfChapter();
    const float d = Anim_ClosePrevItems();
    if (d > 0) Later(INVOKE_APPLY_NEW_VIEW, d, &GamePlayScreen::Anim_ApplyNewView);
    else Anim_ApplyNewView();
    // The ending leaves out ShowElements, the place where taps are switched on, and clears both
    // flags so that no tap leads on from the finished chapter. The timer set in
    // Anim_ApplyBubblesShow respects this by testing endOfChapter_Completed before it sets
    // nextEnabled.
    clicksAnywhereEnabled = false;
    nextEnabled = false;
}

// Starts the fade of each panel the previous step had open and returns how long the caller must
// wait: one fade-out time if anything is fading, since the fades run side by side, or 0 if nothing
// was open.
float GamePlayScreen::Anim_ClosePrevItems() {
    HideEventImage();
    bool any = false;
    // In SMS mode the NPC and "me" texts went to the phone, not to these panels.
    const bool sms = prevState.isSMSMode;
    if (prevState.sceneHasNarrative) {
        FadeOut(parts.narrative, narrativeFade_, ShowsNarrative, false);
        any = true;
    }
    if (prevState.sceneHasNPC && !sms) {
        FadeOut(parts.npc, npcFade_, ShowsNPC, false);
        any = true;
    }
    if (prevState.sceneHasMe && !sms) {
        FadeOut(parts.me, meFade_, ShowsMe, true);
        any = true;
    }
    if (prevState.sceneHasMeThoughts) {
        FadeOut(parts.thoughts, thoughtsFade_, ShowsThoughts, true);
        any = true;
    }
    Platform::Handle<GamePlayScreen> self(this);
    if (prevState.sceneHasAnswers) {
        // The test runs at the end of the fade. If an answer step follows an answer step, the
        // panel stays active at alpha 0 and Anim_ApplyBubblesShow fades it in with the new texts.
        FadePanel(parts.answersGroup.Get(), answersFade_, 0.f, [self] {
            if (self && !self->currState.sceneHasAnswers) SetActive(self->parts.answersPanel, false);
        });
        any = true;
    }
    if (prevState.sceneHasInputPanel) {
        FadePanel(parts.inputGroup.Get(), inputFade_, 0.f, [self] {
            if (self && !self->currState.sceneHasInputPanel) SetActive(self->parts.inputPanel, false);
        });
        any = true;
    }
    return any ? TIME_BUBBLE_FADEOUT : 0.f;
}

void GamePlayScreen::FadeOut(BubbleParts& bubble, Platform::TweenHandle& tween,
                             bool (*showsKind)(const GamePlayScreenState&), bool isAvatarBubble) {
    // The panel's handle is copied for the callback, which runs after this call has returned. A
    // panel is switched off only if the current step has no use for its kind.
    Platform::Handle<GamePlayScreen> self(this);
    Platform::Handle<Platform::GameObject> panel = bubble.panel;
    FadePanel(bubble.group.Get(), tween, 0.f, [self, panel, showsKind] {
        if (self && !showsKind(self->currState)) SetActive(panel, false);
    });
    // The dressed avatar leaves only when the next step is not the avatar's. Anim_ApplyBubblesShow
    // has the matching test on prevState for the fade-in, so the figure stays put between "me" and
    // thoughts steps instead of blinking.
    if (isAvatarBubble && DressingEnabled() && !IsAvatarStep(currState))
        Services().FadeDressedAvatar(0.f, TIME_BUBBLE_FADEOUT);
}

void GamePlayScreen::FadePanel(Platform::CanvasGroup* group, Platform::TweenHandle& tween, float to,
                               std::function<void()> done) {
    // Each panel has its own tween slot, and the old fade is stopped first so that two fades never
    // pull on the same alpha. The slot passed in must therefore be the one that belongs to the
    // group.
    tween.Kill(false);
    // Without a group there is nothing to fade, but the follow-up still has to run, or the panel
    // would stay open. It then runs inside this call and not later.
    if (!group) {
        if (done) done();
        return;
    }
    const float duration = to > 0.f ? TIME_BUBBLE_FADEIN : TIME_BUBBLE_FADEOUT;
    tween = Platform::Tweens::Float(
                group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration)
                .SetEase(Platform::Ease::Linear);
    if (done) tween.OnComplete(std::move(done));
}

void GamePlayScreen::ShowElements() {
    clicksAnywhereEnabled = true;
    // The stage's side: weather, filters, the speaker and the phone modes.
    SceneStaging::ShowElements(sceneView.Get(), weather.Get(), currState);
    // A choice or a typed answer must come from its own control, so a tap elsewhere may not move
    // the story on. ShowTapHint reads the same flag.
    if (currState.sceneHasAnswers || currState.sceneHasInputPanel) clicksAnywhereEnabled = false;
    if (currState.sceneHasNPC) SetupNPC();
    Anim_ApplyNewView();
}

void GamePlayScreen::SetupNPC() {
    SetActive(parts.voiceTriangle, SceneStaging::IsVoice(currState));
    if (!wrapper) return;
    const Platform::Color label = wrapper->GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_TEXT_COLOR);
    // The comparison is exact. Any other value, an empty one included, leaves the plate in the
    // colour it had before.
    if (currState.gender == "male")
        Recolor(parts.npc, wrapper->GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR), label);
    else if (currState.gender == "female")
        Recolor(parts.npc, wrapper->GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR), label);
}

void GamePlayScreen::Anim_ApplyNewView() {
    // The staging returns the seconds its own animation needs, and the bubbles wait for that at
    // the end of this method. The phones start to move without waiting.
    const float v = SceneStaging::Apply(sceneView.Get(), weather.Get());

    GamePlayPhoneSMS* sms = smsPhone.Get();
    GamePlayPhoneCall* call = callPhone.Get();
    // A conversation is kept only while the same correspondent goes on. From npc_id 7 to 7 the
    // bubbles stay, from 7 to 9 they are cleared, and with 0, which names no one to compare, they
    // are cleared on every step.
    if (sms && (currState.npc_id == 0 || currState.npc_id != prevState.npc_id)) sms->ClearMessagesContainer();
    // The phones react to a change of mode and not to the mode itself, so several message steps in
    // a row do not slide the phone in again.
    if (!prevState.isSMSMode && currState.isSMSMode) {
        if (sms) sms->ShowPhoneInAnim(currState.npc_id);
    } else if (prevState.isSMSMode && !currState.isSMSMode) {
        if (sms) sms->HidePhoneOutAnim();
    }
    if (!prevState.isCallMode && currState.isCallMode) {
        if (call) call->ShowPhoneInAnim();
    } else if (prevState.isCallMode && !currState.isCallMode) {
        if (call) call->HidePhoneOutAnim();
    }
    if (v > 0) Later(INVOKE_BUBBLES_SHOW, v, &GamePlayScreen::Anim_ApplyBubblesShow);
    else Anim_ApplyBubblesShow();
}

void GamePlayScreen::Anim_ApplyBubblesShow() {
    // The line is recorded before anything is shown, because skipMode needs to know whether it had
    // been read earlier. The result is kept in lineReadBefore_ for SetSkipping, which can be
    // called later in the same step.
    lineReadBefore_ = RecordLine();
    const bool hurry = skipMode.OnStepShown(IsPlainStep(), lineReadBefore_);
    float t = 0.f;
    // Alpha is put to 0 first because a panel may still stand at full alpha from an earlier use,
    // and the fade would then have nothing to do.
    auto fadeIn = [this](Platform::CanvasGroup* group, Platform::TweenHandle& tween) {
        if (group) group->alpha = 0.f;
        FadePanel(group, tween, 1.f, nullptr);
    };
    if (currState.sceneHasNarrative) {
        // The panel is activated before ShowText, which types only when the typewriter is active
        // and enabled; on an inactive panel the text would appear whole at once.
        SetActive(parts.narrative.panel, true);
        ShowText(parts.narrative, currState.text);
        fadeIn(parts.narrative.group.Get(), narrativeFade_);
        t = TIME_BUBBLE_FADEIN;
    }
    if (currState.sceneHasNPC) {
        // A message goes to the phone and not through ShowText, so isTextTyping stays false and t
        // is not raised. The timer at the end of this method then reports the line as read.
        if (currState.isSMSMode) {
            // The phone's routines belong to this screen, so they stop with it.
            if (GamePlayPhoneSMS* sms = smsPhone.Get())
                Platform::Scheduler::Instance().StartRoutine(this, sms->SetupNPC(currState));
        } else {
            SetActive(parts.npc.panel, true);
            fadeIn(parts.npc.group.Get(), npcFade_);
            if (parts.npc.namePlateText) parts.npc.namePlateText->text = currState.npcHeaderText;
            ShowText(parts.npc, currState.text);
            t = TIME_BUBBLE_FADEIN;
        }
    }
    auto avatarBubble = [&](BubbleParts& b, Platform::TweenHandle& tween) {
        SetActive(b.panel, true);
        ShowText(b, currState.text);
        if (b.namePlateText) b.namePlateText->text = currState.npcHeaderText;
        fadeIn(b.group.Get(), tween);
        if (DressingEnabled() && !IsAvatarStep(prevState)) Services().FadeDressedAvatar(1.f, TIME_BUBBLE_FADEIN);
        t = TIME_BUBBLE_FADEIN;
    };
    if (currState.sceneHasMe) {
        if (currState.isSMSMode) {
            if (GamePlayPhoneSMS* sms = smsPhone.Get())
                Platform::Scheduler::Instance().StartRoutine(this,
                                                             sms->SetupMe(currState.npcHeaderText, currState.text));
        } else {
            avatarBubble(parts.me, meFade_);
        }
    }
    if (currState.sceneHasMeThoughts) avatarBubble(parts.thoughts, thoughtsFade_);
    if (IsAvatarStep(currState)) {
        // Without in-game dressing, or with a full-screen avatar, the text gets a fixed left
        // padding. With dressing and a smaller avatar, the name plates are hidden instead and the
        // padding is left alone.
        if (!DressingEnabled() || FullScreenAvatar()) {
            for (BubbleParts* b : {&parts.me, &parts.thoughts})
                if (b->textLayout) b->textLayout->padding.left = ME_TEXT_LEFT_PADDING;
        } else {
            for (BubbleParts* b : {&parts.me, &parts.thoughts})
                if (b->namePlateBackground) b->namePlateBackground->gameObject()->SetActive(false);
        }
    }
    if (currState.sceneHasAnswers) {
        SetActive(parts.answersPanel, true);
        // A missing list counts as an empty one, so the panel opens with no buttons rather than
        // failing.
        const auto& texts = currState.answerTexts ? *currState.answerTexts : std::vector<std::string>{};
        if (texts.size() > static_cast<size_t>(ANSWER_BUTTONS))
            Platform::LogWarning("a step offers " + std::to_string(texts.size()) + " answers; only the first " +
                                 std::to_string(ANSWER_BUTTONS) + " can be shown");
        // The loop goes over every button and not just the texts, so buttons left on by a step
        // with more answers are switched off: with two texts, buttons 0 and 1 are on and the rest
        // off.
        for (int i = 0; i < ANSWER_BUTTONS; ++i) {
            const bool on = static_cast<size_t>(i) < texts.size();
            SetActive(parts.answerObj[i], on);
            if (on && parts.answerObjText[i]) parts.answerObjText[i]->text = texts[static_cast<size_t>(i)];
        }
        FitAnswerButtons(static_cast<int>(std::min(texts.size(), static_cast<size_t>(ANSWER_BUTTONS))));
        ShowAnswerPrices(static_cast<int>(std::min(texts.size(), static_cast<size_t>(ANSWER_BUTTONS))));
        fadeIn(parts.answersGroup.Get(), answersFade_);
        t = TIME_BUBBLE_FADEIN;
    }
    if (currState.sceneHasInputPanel) {
        if (parts.inputPlaceholder) parts.inputPlaceholder->text = currState.sceneInputPanelPlaceholderText;
        if (parts.inputLabel) parts.inputLabel->text = currState.sceneInputPanelLabelText;
        SetActive(parts.inputPanel, true);
        ResetInputField();
        fadeIn(parts.inputGroup.Get(), inputFade_);
        t = TIME_BUBBLE_FADEIN;
    }
    // Going on is allowed only after the fade-in. A step that opens no panel leaves t at 0, and
    // the maximum still gives it one full fade-in time.
    Platform::Handle<GamePlayScreen> self(this);
    Platform::Scheduler::Instance().Invoke(this, INVOKE_NEXT_ENABLED, std::max(t, TIME_BUBBLE_FADEIN), [self] {
        // The end-of-chapter panel has taken over: nothing more is sent from this chapter.
        if (!self || self->currState.endOfChapter_Completed) return;
        self->nextEnabled = true;
        // A step without a typed line (a phone's message, a bare view) is read from here.
        if (!self->isTextTyping && !self->autoAdvance.Pending() && !self->skipMode.Pending()) self->OnLineRead();
    });
    // A line read before shows whole at once.
    if (hurry && isTextTyping && currentTextTyping) currentTextTyping->Skip();
}

void GamePlayScreen::ShowText(BubbleParts& bubble, const std::string& value) {
    // The sizer gets the whole text at once, so the bubble has its final size while the visible
    // text is still being typed.
    if (bubble.sizer) bubble.sizer->text = value;
    TypeWriter::TextTypewriterEffect* tw = bubble.typewriter.Get();
    if (tw && tw->isActiveAndEnabled() && !value.empty()) {
        // Before typing starts: an instant text completes inside TypeText.
        isTextTyping = true;
        currentTextTyping = tw;
        tw->TypeText(value);
        return;
    }
    // An empty line, or a bubble without a working typewriter, is complete as soon as it is set.
    // It reports that itself, so the tap hint and automatic reading follow as they do after
    // typing.
    if (bubble.text) bubble.text->text = value;
    OnTypeTextCompleted();
}

// Adds the step's line to the history, offers it for reading aloud and tells whether it was read
// before. A narrative line has no speaker. Steps without a speaker's text answer true, so that
// skipping is not held up by a step with nothing unread.
bool GamePlayScreen::RecordLine() {
    std::string speaker;
    if (currState.sceneHasNarrative) speaker.clear();
    else if (currState.sceneHasNPC || currState.sceneHasMe || currState.sceneHasMeThoughts)
        speaker = currState.npcHeaderText;
    else return true;
    if (currState.text.empty()) return true;
    history.AddLine(speaker, currState.text);
    readAloud.OnLine(speaker, currState.text);
    // Ask before marking: after Mark the line would count as read on its first showing. A new line
    // gives false here, and the same line in a later play gives true.
    const bool readBefore = readLines.Contains(speaker, currState.text);
    readLines.Mark(speaker, currState.text);
    return readBefore;
}

void GamePlayScreen::ApplyReaderSettings() {
    autoAdvance.SetSpeed(ReaderSettings::AutoAdvanceSpeed());
    const bool on = ReaderSettings::AutoAdvance();
    // Only the change from off to on starts anything, so applying the settings again while
    // auto-advance is running does not report the current line a second time.
    if (on && !autoAdvance.Enabled()) {
        autoAdvance.SetEnabled(true);
        // Switched on over a line already read: it goes on from here.
        if (!isTextTyping && nextEnabled) OnLineRead();
    } else if (!on) {
        autoAdvance.SetEnabled(false);
    }
    const float interval = ReaderSettings::CharacterInterval(ReaderSettings::TextSpeedStep());
    for (BubbleParts* b : {&parts.narrative, &parts.npc, &parts.me, &parts.thoughts})
        if (auto* tw = b->typewriter.Get()) tw->SetCharacterInterval(interval);
    ApplyTextSize(ReaderSettings::TextSizeFactor(ReaderSettings::TextSizeStep()));
    readAloud.SetEnabled(ReaderSettings::ReadAloud());
}

void GamePlayScreen::ApplyTextSize(float factor) {
    // The layout's sizes are noted once, on the first call, and each factor is applied to them and
    // not to the current size. A text of 30 goes to 36 with 1.2 and then to 45 with 1.5; scaling
    // the current size would give 54.
    if (textBaseSizes_.empty())
        for (BubbleParts* b : {&parts.narrative, &parts.npc, &parts.me, &parts.thoughts})
            for (const auto& t : {b->sizer, b->text, b->namePlateText})
                if (t) textBaseSizes_.emplace_back(t, t->fontSize);
    // The sizer and the typed text grow together, so the bubble reflows to its new size at once.
    for (auto& [text, base] : textBaseSizes_)
        if (text) text->fontSize = base * factor;
    textScale_ = factor;
    if (GamePlayPhoneSMS* sms = smsPhone.Get()) sms->SetTextScale(factor);
}

void GamePlayScreen::SetSkipping(bool on) {
    skipMode.SetActive(on);
    if (!on) return;
    // Skipping passes only lines that were read before and stops at choices, so switching it on
    // over an unread line or an answer step turns it off again at once.
    if (!IsPlainStep() || !lineReadBefore_) {
        skipMode.SetActive(false);
        return;
    }
    // A line still being typed is brought to its end first; only one that already stands whole is
    // reported to skipMode directly.
    if (isTextTyping && currentTextTyping) currentTextTyping->Skip();
    else skipMode.OnLineShown();
}

void GamePlayScreen::OnLineRead() {
    // Skipping takes precedence over auto-advance, so a line starts one of the two and never both.
    // Auto-advance is given the line's character count and whether the step may go on by itself.
    if (skipMode.Active()) skipMode.OnLineShown();
    else autoAdvance.OnLineShown(IsPlainStep(), AutoAdvance::Characters(currState.text));
}

void GamePlayScreen::OnTypeTextCompleted() {
    currentTextTyping.Reset();
    // Typing is marked as over before OnLineRead runs, because the step's timer and SetSkipping
    // use this flag to tell a finished line from one in progress.
    isTextTyping = false;
    if (sceneView) sceneView->StopSpeakAnimation();
    // The hint waits under the name that HideTapHint cancels, so moving on quickly keeps it from
    // appearing over the next step.
    Later(INVOKE_TAP_HINT, TAP_HINT_DELAY, &GamePlayScreen::ShowTapHint);
    OnLineRead();
}

// A plain step is one that can be left without the reader's decision; both automatic modes are
// told this before they go on.
bool GamePlayScreen::IsPlainStep() const {
    return !currState.sceneHasAnswers && !currState.sceneHasInputPanel && !currState.endOfChapter_Completed;
}

// --- extra events ---------------------------------------------------------------------

void GamePlayScreen::ShowExtraEvents() {
    // The sound is stopped only when a step with sound is followed by one without.
    if (prevState.events_hasSound && !currState.events_hasSound && Audio::AudioManager::Exists())
        Audio::AudioManager::Instance().StopAssetCacheSound();
    if (currState.events_hasImage && !currState.events_imageUrl.empty()) LoadEventImage(stepSerial_);
    if (currState.events_hasVibrate) Audio::AudioManager::Vibrate(currState.events_vibrationPlan);
    if (currState.events_hasSound && !currState.events_soundUrl.empty()) {
        // The caption appears before the download and does not depend on it, so the cue can be
        // read even if the sound never arrives.
        ShowSoundCaption();
        const std::string key = Helpers::Utils::UrlAsKey(currState.events_soundUrl);
        Platform::Handle<GamePlayScreen> self(this);
        Services().FetchAsset(key, currState.events_soundUrl, [self, key](bool ok) {
            if (ok && self) self->Services().PlaySound(key);
        });
    }
    // True only for the first step after opening; from then on the loading background is left
    // alone.
    if (gamePlayState == GAMEPLAYSTATE_ENTERING) {
        gamePlayState = GAMEPLAYSTATE_NORMAL;
        if (wrapper) wrapper->EnableLoadingPanelSplashBackground(false);
    }
}

void GamePlayScreen::LoadEventImage(int serial) {
    const std::string url = currState.events_imageUrl;
    const std::string key = Helpers::Utils::UrlAsKey(url);
    Platform::Handle<GamePlayScreen> self(this);
    auto done = [self, key, serial](bool ok) {
        // The handle is tested before the step's number, since the download may finish after the
        // screen itself is gone.
        GamePlayScreen* s = self.Get();
        // A picture that arrives after its step has gone would pop up over the wrong text.
        if (!s || serial != s->stepSerial_) return;
        if (!ok) {
            if (s->eventImageRetries_ <= 0) {
                Platform::LogWarning("the step's picture could not be downloaded; the step goes on without it");
                return;
            }
            // The count goes down before the new attempt, so the retries run out even if the
            // answer comes back inside the call. With n retries a step asks for its picture at
            // most n + 1 times.
            --s->eventImageRetries_;
            s->ShowExtraEvents();
            return;
        }
        Platform::SpritePtr sprite = s->Services().LoadSprite(key);
        if (!sprite) {
            Platform::LogWarning("the step's picture is not a readable image");
            return;
        }
        SetActive(s->parts.eventImageHolder, true);
        SetActive(s->parts.eventImageObj, true);
        SetActive(s->parts.eventImageFrame, true);
        if (s->parts.eventImage) s->parts.eventImage->sprite = sprite;
        // The height is tested because it is the divisor. A picture of 800 by 600 gives a ratio of
        // about 1.33.
        if (s->parts.eventImageFitter && sprite->rect.height > 0)
            s->parts.eventImageFitter->aspectRatio = sprite->rect.width / sprite->rect.height;
        // The frame is put back to its start, since an animation cut short by HideEventImage may
        // have left it part of the way along.
        if (s->parts.eventImageFrame) s->parts.eventImageFrame->transform.anchoredPosition.y = 0;
        s->Later(INVOKE_EVENT_FRAME, 0.5f, &GamePlayScreen::RunEventFrameAnim);
        s->Track("picture_unlocked", key);
    };
    Services().FetchAsset(key, url, done);
}

void GamePlayScreen::RunEventFrameAnim() {
    Platform::GameObject* frame = parts.eventImageFrame.Get();
    if (!frame) return;
    frameMove_.Kill(false);
    // The frame moves by exactly its own height. One 200 units high goes from 0 to -200 in half a
    // second, stays for two seconds and returns in another half, three seconds in all.
    const float h = frame->transform.sizeDelta.y;
    // The sequence takes the frame as its target, and HideEventImage relies on that to stop it by
    // the frame alone.
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::Tweens::AnchorPosY(frame, -h, 0.5f))
        .AppendInterval(2.0f)
        .Append(Platform::Tweens::AnchorPosY(frame, 0.f, 0.5f))
        .SetTarget(frame);
}

void GamePlayScreen::HideEventImage() {
    // The picture may be waiting for its animation or be in the middle of it, so both the delayed
    // start and the running tweens are ended before the holder is hidden.
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_EVENT_FRAME);
    if (parts.eventImageFrame) Platform::TweenManager::Instance().Kill(parts.eventImageFrame.Get());
    SetActive(parts.eventImageHolder, false);
}

std::string GamePlayScreen::SoundCaption(const std::string& url) {
    // The cue's own name: the file's, without folders, query or extension ("thunder_roll.mp3"
    // reads "[thunder roll]").
    std::string name = url.substr(0, url.find_first_of("?#"));
    // The query is already gone here, so a slash or dot inside it can't mislead the search.
    // Folders go before the extension for the same reason: "a/v1.2/rain-soft.ogg?x=2.3" becomes
    // "rain-soft.ogg", then "rain-soft", and reads "[rain soft]".
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    // A dot in first place is not taken for an extension, since cutting there would leave nothing:
    // ".ogg" stays as it is.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    for (char& c : name)
        if (c == '_' || c == '-') c = ' ';
    // A path that ends in a slash leaves no name, and the empty result makes ShowSoundCaption show
    // nothing.
    return name.empty() ? std::string() : "[" + name + "]";
}

void GamePlayScreen::ShowSoundCaption() {
    if (!ReaderSettings::Captions()) return;
    const std::string caption = SoundCaption(currState.events_soundUrl);
    if (caption.empty()) return;
    // The label is built on the first cue that needs it and used again afterwards; hiding only
    // switches it off.
    if (!soundCaption_) {
        Platform::GameObject* go = gameObject()->AddChild("SoundCaption");
        go->transform.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        go->transform.pivot = {0.5f, 1.f};
        go->transform.anchoredPosition = {0, SOUND_CAPTION_Y};
        go->transform.sizeDelta = {600, 56};
        auto* text = go->AddComponent<Platform::Text>();
        text->fontSize = 30;
        text->fontStyle = Platform::FontStyle::Italic;
        text->alignment = Platform::TextAlign::MiddleCenter;
        // The text comes from a file name, so it is shown literally and not read as markup. With
        // raycastTarget off, the label does not catch taps meant for the story beneath it.
        text->richText = false;
        text->raycastTarget = false;
        text->color = Platform::Color::RGBA8(0xF4, 0xED, 0xE1);
        soundCaption_ = text;
    }
    soundCaption_->text = caption;
    soundCaption_->gameObject()->SetActive(true);
    Platform::Handle<Platform::Text> shown = soundCaption_;
    Platform::Scheduler::Instance().Invoke(this, INVOKE_HIDE_CAPTION, SOUND_CAPTION_SECONDS, [shown] {
        if (shown) shown->gameObject()->SetActive(false);
    });
}

// --- helpers --------------------------------------------------------------------------

void GamePlayScreen::FitAnswerButtons(int shown) {
    Platform::GameObject* panel = parts.answersPanel.Get();
    auto* canvas = gameObject()->GetComponentInParent<Platform::Canvas>();
    // With no answers there is nothing to fit, and the count is a divisor further down.
    if (!panel || !canvas || shown <= 0) return;
    float spacing = 0.f, padding = 0.f;
    if (auto* group = panel->GetComponent<Platform::HorizontalOrVerticalLayoutGroup>()) {
        spacing = group->spacing;
        padding = static_cast<float>(group->padding.top + group->padding.bottom);
    }
    // The room is what is left of the canvas height above the panel's own offset, less the reserve
    // at the top and the group's padding.
    const float room = canvas->size().y - panel->transform.anchoredPosition.y - ANSWERS_TOP_RESERVE - padding;
    // The gaps are taken off before the rest is shared: a room of 500 with three answers and a
    // spacing of 20 gives (500 - 40) / 3, about 153 each. The result is then held between the two
    // limits, so at the minimum the buttons may need more than the room.
    const float h = std::clamp((room - spacing * static_cast<float>(shown - 1)) / static_cast<float>(shown),
                               ANSWER_MIN_HEIGHT, ANSWER_HEIGHT);
    for (int i = 0; i < shown; ++i)
        if (Platform::GameObject* b = parts.answerObj[i].Get())
            if (auto* e = b->GetComponent<Platform::LayoutElement>()) e->preferredHeight = e->minHeight = h;
}

void GamePlayScreen::ShowAnswerPrices(int shown) {
    const auto& prices = currState.answerPrices ? *currState.answerPrices : std::vector<int>{};
    for (int i = 0; i < ANSWER_BUTTONS; ++i) {
        // Prices match the answers by position, and a missing one counts as 0, which means no
        // price is shown. With three answers and the prices {0, 5}, only the second carries a
        // mark.
        const int price = i < shown && static_cast<size_t>(i) < prices.size() ? prices[static_cast<size_t>(i)] : 0;
        SetActive(parts.answerPrice[i], price > 0);
        if (price > 0 && parts.answerPriceText[i]) parts.answerPriceText[i]->text = std::to_string(price);
        // The label gives up the wider margin only if the layout really has a price mark to put
        // there.
        const bool marked = price > 0 && parts.answerPrice[i];
        if (Platform::Text* label = parts.answerObjText[i].Get())
            label->transform().sizeDelta.x = -(marked ? ANSWER_PRICED_LABEL_MARGIN : ANSWER_LABEL_MARGIN);
        // A refusal may have set an answer aside; a new step offers every answer again.
        if (Platform::GameObject* b = parts.answerObj[i].Get())
            if (auto* button = b->GetComponent<Platform::Button>()) button->interactable = true;
    }
}

void GamePlayScreen::ResetInputField() {
    Platform::InputField* field = parts.inputField.Get();
    if (!field) return;
    // A typed name is shown as typed: "<b>Tom</b>" is not markup here.
    if (Platform::Text* shown = field->textComponent.Get()) shown->richText = false;
    if (parts.inputPlaceholder) parts.inputPlaceholder->richText = false;
    // The text is cleared without notice so that listeners do not take it for the reader's typing.
    // The panel has to be active by now, as Anim_ApplyBubblesShow makes sure, for the field to
    // take the focus.
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
}

void GamePlayScreen::RefreshEnergy() {
    Platform::Text* text = parts.energyText.Get();
    GameManager* root = GameManager::Instance.Get();
    if (!text || !root || !root->gameData) return;
    const int energy = root->gameData->EnergyDaily + root->gameData->EnergyPremium;
    // The sum is compared and not its two parts, so energy moved from one to the other leaves the
    // text untouched.
    if (energy == shownEnergy_) return;
    shownEnergy_ = energy;
    text->text = std::to_string(energy);
}

// Closes everything at once without fades, for a screen that is just being set up. Alpha values
// are left as they are, since each fade-in starts by setting its own to 0.
void GamePlayScreen::HideAllPanels() {
    for (BubbleParts* b : {&parts.narrative, &parts.npc, &parts.me, &parts.thoughts}) SetActive(b->panel, false);
    SetActive(parts.answersPanel, false);
    SetActive(parts.inputPanel, false);
    SetActive(parts.eventImageHolder, false);
}

void GamePlayScreen::HideTapHint() {
    // The pending call is cancelled as well as the visible hint, or the hand would come back a
    // moment later.
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_TAP_HINT);
    if (parts.tapAnimation) parts.tapAnimation->EnableDisableObject(false);
}

// This runs some time after the line was completed, so the conditions are tested now and not when
// the call was scheduled.
void GamePlayScreen::ShowTapHint() {
    // Only where a tap goes on: answer buttons and the input field are their own hint.
    if (!parts.tapAnimation || !clicksAnywhereEnabled || currState.sceneHasAnswers || currState.sceneHasInputPanel)
        return;
    PlaceTapHint();
    parts.tapAnimation->EnableDisableObject(true);
}

void GamePlayScreen::PlaceTapHint() {
    // Above the shown bubble's top edge, so that the hand never covers the end of a line.
    Platform::GameObject* hint = parts.tapHint.Get();
    auto* canvas = gameObject()->GetComponentInParent<Platform::Canvas>();
    if (!hint || !canvas || canvas->scaleFactor() <= 0) return;
    // A negative value means that no bubble has been found yet. Since y grows downwards, the
    // smallest y of the visible bubbles is the highest edge, and with none visible the hint stays
    // where it was.
    float top = -1.f;  // screen pixels, y down
    for (BubbleParts* b : {&parts.narrative, &parts.npc, &parts.me, &parts.thoughts})
        if (b->panel && b->panel->activeInHierarchy())
            if (Platform::GameObject* bubble = b->panel->Find("Bubble"))
                top = top < 0 ? bubble->transform.screenRect.y : std::min(top, bubble->transform.screenRect.y);
    if (top < 0) return;
    const float screenHeight = canvas->size().y * canvas->scaleFactor();
    // Turns a screen position measured from the top into canvas units measured from the bottom. On
    // a canvas 1920 units high at scale 0.5 the screen has 960 pixels; a bubble edge at 600 gives
    // (960 - 600) / 0.5 = 720 units, plus the gap.
    const float aboveBubble = (screenHeight - top) / canvas->scaleFactor() + TAP_HINT_GAP;
    // The hand bobs around its own height inside the layer; the layer carries it above the bubble.
    const float handY = (Helpers::TapAnimation::HAND_Y_LOW + Helpers::TapAnimation::HAND_Y_HIGH) / 2.f;
    // The height is capped just below the canvas top, so a tall bubble can't push the hand off the
    // screen.
    hint->transform.anchoredPosition.y = std::min(aboveBubble, canvas->size().y - TAP_HINT_GAP) - handY;
}

bool GamePlayScreen::LoadingPanelShows() const { return wrapper && wrapper->IsLoadingPanelEnabled(); }
bool GamePlayScreen::DressingEnabled() const { return Services().IsInGameDressingEnabled(); }
bool GamePlayScreen::FullScreenAvatar() const { return Services().IsFullScreenAvatar(); }

void GamePlayScreen::Track(const std::string& name, const std::string& description) {
    Services().TrackContentEvent(name, description);
}

// Runs a method of this screen after a delay, if the screen still exists by then. The name is what
// CancelInvoke finds the call by, so calls that must be cancelled separately need different names.
void GamePlayScreen::Later(const char* name, float delay, void (GamePlayScreen::*fn)()) {
    Platform::Handle<GamePlayScreen> self(this);
    Platform::Scheduler::Instance().Invoke(this, name, delay, [self, fn] {
        if (GamePlayScreen* s = self.Get()) (s->*fn)();
    });
}

void GamePlayScreen::PlayTapSound() { Audio::AudioManager::Instance().PlayTapSound(); }
void GamePlayScreen::PlayClickSound() { Audio::AudioManager::Instance().PlayButtonClickedSound(); }

void GamePlayScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    // The base class redirects its own references first; the handles listed here are the ones this
    // class adds, pointing at objects that may have been replaced by copies.
    CustomScreen::RemapReferences(remap);
    remap.Fix(sceneView);
    remap.Fix(weather);
    remap.Fix(currentTextTyping);
    remap.Fix(smsPhone);
    remap.Fix(callPhone);
    remap.Fix(endOfChapter);
    remap.Fix(historyPanel);
    remap.Fix(soundCaption_);
}

}  // namespace Quillora::GamePlay
