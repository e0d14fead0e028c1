/*
 * Handles what the player does during a chapter: taps, answer buttons, typed text, menu buttons
 * and the back key. Answers from all three kinds of input meet in SendDelayedChapterAnswer, which
 * may wait, and then in _PutChapterAnswer, which hands the answer to the wrapper. The outcome
 * comes back through OnDataParsed, which replaces currState with the next step, or through
 * OnAnswerRefused, which leaves currState in place and lets the player answer again. Two flags
 * gate this path: nextEnabled is cleared as soon as an answer is accepted, so one step is not
 * answered twice, and isOpenChildObject holds taps and the back key while something is open over
 * the play.
 */
#include "story/GamePlayScreen.h"

#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/FitToParentWidth.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/TextTrim.h"
#include "platform/core/Log.h"
#include "platform/input/ClickHandler.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "story/BaseGameWrapper.h"
#include "story/GameDataWrapper.h"
#include "story/GamePlayPhoneSMS.h"
#include "story/HistoryPanel.h"
#include "story/ReaderSettings.h"
#include "story/TextTypewriterEffect.h"

namespace Quillora::GamePlay {

// Safe to call again after a success: bound_ makes later calls return at once, so listeners are
// not added twice. When parts.Bind fails, nothing has been attached yet and error carries the
// reason. Children missing from the layout are skipped, leaving that control without effect.
bool GamePlayScreen::Bind(std::string& error) {
    if (bound_) return true;
    if (!parts.Bind(*gameObject(), error)) return false;
    bound_ = true;
    // Bubbles, answers and the input panel keep inside screens narrower than 9:16.
    for (const char* path : {"Bubbles", "InputPanel", "AnswersPanel"})
        if (auto* go = gameObject()->Find(path)) {
            auto* fit = go->AddComponent<UI::FitToParentWidth>();
            fit->margin = PANEL_SIDE_MARGIN;
            // The answer buttons have fixed widths of their own: the panel shrinks as a whole.
            fit->scale = std::string(path) == "AnswersPanel";
        }
    // The listeners belong to other objects and may fire after this screen is gone, so each
    // captures this handle and tests it before use. The onClick helper may capture the raw pointer
    // because it runs only inside Bind.
    Platform::Handle<GamePlayScreen> self(this);
    auto onClick = [this](const char* path, std::function<void()> fn) {
        if (auto* go = gameObject()->Find(path))
            if (auto* b = go->GetComponent<Platform::Button>()) b->onClick.AddListener(std::move(fn));
    };
    // The index is captured by value and counts from 0; OnAnswerButton turns it into the 1-based
    // number that is sent.
    for (int i = 0; i < ANSWER_BUTTONS; ++i)
        if (auto* go = parts.answerObj[i].Get())
            if (auto* b = go->GetComponent<Platform::Button>())
                b->onClick.AddListener([self, i] {
                    if (self) self->OnAnswerButton(i);
                });
    onClick("InputPanel/BtnOK", [self] {
        if (self) self->OnInputDataOK();
    });
    // Enter in the field confirms; a tap elsewhere only takes the focus away.
    if (auto* field = parts.inputField.Get())
        field->onEndEdit.AddListener([self](const std::string&) {
            if (self && self->currState.sceneHasInputPanel && !Platform::Input::GetMouseButton(0))
                self->OnInputDataOK();
        });
    onClick("TopPanel/BtnOptions", [self] {
        if (self) self->GamesOptionsClickEvent();
    });
    onClick("TopPanel/BtnHistory", [self] {
        if (self) self->HistoryClickEvent();
    });
    onClick("TopPanel/BtnScreenshot", [self] {
        if (self) self->ScreenshotClickEvent();
    });
    onClick("BottomPanel/BtnDressUp", [self] {
        if (self) self->DressUpClickEvent();
    });
    onClick("EventImageHolder", [self] {
        if (self) self->BtnEventImageClicked();
    });
    if (auto* top = gameObject()->Find("TopTapArea"))
        if (auto* h = top->GetComponent<Platform::ClickHandler>())
            h->onClick = [self](const Platform::PointerEventData&) {
                if (self) self->OnTopScreenClicked();
            };
    // The bubbles share one completion handler, so whichever of them types the line, its end
    // reaches OnTypeTextCompleted.
    for (BubbleParts* b : {&parts.narrative, &parts.npc, &parts.me, &parts.thoughts})
        if (auto* tw = b->typewriter.Get())
            tw->PrintCompleted.AddListener([self] {
                if (self) self->OnTypeTextCompleted();
            });
    return true;
}

// --- proceeding -----------------------------------------------------------------------

void GamePlayScreen::OnPointerClick(const Platform::PointerEventData& /*e*/) {
    // The player has taken over: auto-advance stays off until switched on again.
    if (autoAdvance.Enabled()) ReaderSettings::SetAutoAdvance(false);
    autoAdvance.Pause();
    skipMode.SetActive(false);
    // A tap during typing is used up by finishing the line; it takes a second tap to go on. So a
    // player who taps to see the whole text does not skip past it.
    if (isTextTyping && currentTextTyping) {
        currentTextTyping->Skip();
        return;
    }
    if (clicksAnywhereEnabled && !LoadingPanelShows()) ProceedByTap();
}

void GamePlayScreen::ProceedByTap() {
    if (!nextEnabled || isOpenChildObject) return;
    HideTapHint();
    PlayTapSound();
    // Cleared before sending, so that a second tap during the minimum delay or while the reply is
    // awaited stops at the check above.
    nextEnabled = false;
    SendDelayedChapterAnswer();
}

// True means there is nothing left to retry, which covers a step that waits for the player as well
// as one just left. False asks the caller to try again later, for instance while the line is still
// being typed.
bool GamePlayScreen::ProceedAutomatically() {
    // Never a choice or a typed answer: those wait for the player.
    if (!IsPlainStep()) return true;
    if (!nextEnabled || isOpenChildObject || LoadingPanelShows() || isTextTyping) return false;
    ProceedByTap();
    return true;
}

void GamePlayScreen::OnAnswerButton(int n) {
    OnAnswerButton(n, false);
    HideTapHint();
}

void GamePlayScreen::OnAnswerButton(int n, bool ignoreNextEnabled) {
    if (LoadingPanelShows()) return;
    // Button 0 gives answer 1. The choice is stored even when the step cannot be left yet; only
    // the sending below depends on nextEnabled or the override.
    answerSelected = n + 1;
    if (nextEnabled || ignoreNextEnabled) {
        PlayTapSound();
        nextEnabled = false;
        SendDelayedChapterAnswer();
    }
}

void GamePlayScreen::OnInputDataOK() {
    // An answer already on its way has cleared nextEnabled, so a further confirmation, by button
    // or by the end of editing, sends nothing more.
    if (LoadingPanelShows() || !nextEnabled || InputText().empty()) return;
    PlayTapSound();
    nextEnabled = false;
    SendDelayedChapterAnswer();
}

// Confirming an untouched field therefore sends the suggested placeholder. If both are blank the
// result is empty, and OnInputDataOK refuses to send it.
std::string GamePlayScreen::InputText() const {
    std::string typed = parts.inputField ? Helpers::TrimWhiteSpace(parts.inputField->text()) : std::string();
    if (!typed.empty()) return typed;
    return parts.inputPlaceholder ? Helpers::TrimWhiteSpace(parts.inputPlaceholder->text) : std::string();
}

void GamePlayScreen::SendDelayedChapterAnswer() {
    nextEnabled = false;
    // The voice stops when the player goes on.
    readAloud.Stop();
    if (wrapper) wrapper->EnableLoadingPanel(true);
    const double elapsed = Platform::Time::time() - startTick;
    // Keeps sends at least RESTAPI_MINIMUM_DELAY after startTick, which _PutChapterAnswer sets
    // anew at each send. With a minimum of 1 s, for example, an answer given 0.4 s after startTick
    // waits 0.6 s, while one given after 3 s goes out at once.
    const double wait = GameDataWrapper::RESTAPI_MINIMUM_DELAY - elapsed;
    if (wait > 0) Later(INVOKE_PUT_ANSWER, static_cast<float>(wait), &GamePlayScreen::_PutChapterAnswer);
    else _PutChapterAnswer();
}

void GamePlayScreen::_PutChapterAnswer() {
    if (!wrapper) {
        Platform::LogError("the gameplay screen has no chapter session to answer to");
        return;
    }
    wrapper->EnableLoadingPanel(true);
    startTick = Platform::Time::time();
    const bool isInput = currState.sceneHasInputPanel;
    const std::string typed = isInput ? InputText() : std::string();
    // The step stays current until its answer is taken: a refusal asks it again.
    if (isInput && parts.inputField) parts.inputField->DeactivateInputField();
    Platform::Handle<GamePlayScreen> self(this);
    auto received = [self](const GamePlayScreenState& state) {
        if (self) self->OnDataParsed(state);
    };
    // Filled before the send, so that the reply finds it however soon it comes, and reset first so
    // that an earlier answer is not recorded for this step. The range check guards the lookup:
    // with three texts, answerSelected 2 takes index 1, while 0 or 4 records no choice.
    pendingAnswer_ = HistoryEntry();
    if (isInput) {
        pendingAnswer_ = {HistoryEntry::Kind::Typed, {}, typed};
    } else if (currState.sceneHasAnswers && currState.answerTexts && answerSelected >= 1 &&
               static_cast<size_t>(answerSelected) <= currState.answerTexts->size()) {
        pendingAnswer_ = {
            HistoryEntry::Kind::Choice, {}, (*currState.answerTexts)[static_cast<size_t>(answerSelected - 1)]};
    }
    if (isInput) wrapper->SendInputString(typed, received);
    else wrapper->SendAnswer(answerSelected, received);
}

// The order matters. The answer goes into the history ahead of the new step's lines, StartNewStep
// runs while currState still holds the answered step, and SetupChapterData runs only after the
// copy. The loading panel is lifted last, when the new step has been set up.
void GamePlayScreen::OnDataParsed(const GamePlayScreenState& state) {
    // The answer was taken (a refused one is asked again and never reaches here).
    if (pendingAnswer_.kind == HistoryEntry::Kind::Choice) history.AddChoice(pendingAnswer_.text);
    else if (pendingAnswer_.kind == HistoryEntry::Kind::Typed) history.AddTyped(pendingAnswer_.text);
    pendingAnswer_ = HistoryEntry();
    StartNewStep();
    state.CopyTo(currState);
    SetupChapterData();
    if (wrapper) wrapper->EnableLoadingPanel(false);
}

void GamePlayScreen::OnAnswerRefused(const BaseGameWrapper::AnswerRefusal& refusal) {
    // Drops a send still waiting out the minimum delay, so that it cannot go out after the step
    // has been handed back to the player.
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_PUT_ANSWER);
    if (wrapper) wrapper->EnableLoadingPanel(false);
    // A completed chapter has no step to ask again, so nextEnabled stays as it is and no message
    // is shown.
    if (currState.endOfChapter_Completed) return;
    nextEnabled = true;
    if (refusal.outOfEnergy && currState.sceneHasAnswers) {
        // The paid answer cannot be taken now; every choice keeps a free one to go on with.
        const int chosen = answerSelected - 1;
        // Without prices the conditional yields an empty list, so no button is disabled. Either
        // way the result is a temporary, kept alive by the const reference. Example:
        // answerSelected 2 gives index 1, and with prices 0, 5, 0 only the button at index 1 is
        // turned off.
        const auto& prices = currState.answerPrices ? *currState.answerPrices : std::vector<int>{};
        if (chosen >= 0 && chosen < ANSWER_BUTTONS && static_cast<size_t>(chosen) < prices.size() &&
            prices[static_cast<size_t>(chosen)] > 0)
            if (Platform::GameObject* b = parts.answerObj[chosen].Get())
                if (auto* button = b->GetComponent<Platform::Button>()) button->interactable = false;
    }
    if (currState.sceneHasInputPanel) ResetInputField();
    std::string message = refusal.message;
    if (message.empty() && refusal.outOfEnergy) message = Localize("NO_ENERGY_TEXT");
    // Without a text to show, the player simply gets the step back.
    if (message.empty()) return;
    auto* popup = UI::PopupScreen::Instance.Get();
    if (!popup) {
        Platform::LogWarning("answer refused: " + message);
        return;
    }
    const std::string title = Localize(refusal.outOfEnergy ? "NO_ENERGY_TITLE" : "ALERT_ERRORS_TITLE");
    Platform::Handle<GamePlayScreen> self(this);
    const bool offerFreeEnergy = refusal.outOfEnergy && Services().HasFreeEnergyScreen();
    popup->DisplayPopupShow(title, message, std::function<void(int)>([self, offerFreeEnergy](int answer) {
                                GamePlayScreen* s = self.Get();
                                if (!s) return;
                                if (offerFreeEnergy && answer == UI::PopupScreen::DIALOG_OK) {
                                    // Set before the screen is opened and cleared again if it does
                                    // not open; otherwise taps and the back key would stay blocked
                                    // with nothing on top.
                                    isOpenChildObject = true;
                                    if (!s->Services().OpenFreeEnergyScreen()) s->UpdateOpenChildObject();
                                }
                                // The field was already reset before the box appeared; this second
                                // reset gives it back its focus once the box has been answered.
                                if (s->currState.sceneHasInputPanel) s->ResetInputField();
                            }),
                            !offerFreeEnergy, true);
}

// --- top panel, screenshot, menus -----------------------------------------------------

void GamePlayScreen::OnTopScreenClicked() {
    Platform::GameObject* top = parts.topPanel.Get();
    Platform::GameObject* bottom = parts.bottomDressUpButton.Get();
    if (!top) return;
    topPanelMove_.Kill(false);
    bottomButtonMove_.Kill(false);
    auto& scheduler = Platform::Scheduler::Instance();
    // The panel's position decides the direction, with -100 as the limit between hidden (100) and
    // shown (-120). From 100 it slides in and books a call to this same method 5 s later, which
    // finds it at -120 and slides it out. A tap midway in, say at -50, continues the slide in and
    // restarts the 5 s.
    if (top->transform.anchoredPosition.y > -100.f) {
        topPanelMove_ = Platform::Tweens::AnchorPosY(top, TOP_PANEL_SHOWN_Y, 0.5f).SetEase(Platform::Ease::OutCubic);
        if (bottom)
            bottomButtonMove_ =
                Platform::Tweens::AnchorPosY(bottom, BOTTOM_BUTTON_SHOWN_Y, 0.5f).SetEase(Platform::Ease::OutCubic);
        scheduler.CancelInvoke(this, INVOKE_TOP_PANEL_HIDE);
        Later(INVOKE_TOP_PANEL_HIDE, TOP_PANEL_STAY, &GamePlayScreen::OnTopScreenClicked);
    } else {
        topPanelMove_ = Platform::Tweens::AnchorPosY(top, TOP_PANEL_HIDDEN_Y, 0.6f).SetEase(Platform::Ease::OutCubic);
        if (bottom)
            bottomButtonMove_ =
                Platform::Tweens::AnchorPosY(bottom, BOTTOM_BUTTON_HIDDEN_Y, 0.5f).SetEase(Platform::Ease::OutCubic);
        scheduler.CancelInvoke(this, INVOKE_TOP_PANEL_HIDE);
    }
}

void GamePlayScreen::ScreenshotClickEvent() {
    PlayClickSound();
    if (Platform::GameObject* top = parts.topPanel.Get(); top && top->transform.anchoredPosition.y <= -100.f) {
        topPanelMove_.Kill(false);
        bottomButtonMove_.Kill(false);
        // Moved at once, without a tween, so that the bar is out of the picture before the capture
        // below.
        top->transform.anchoredPosition.y = TOP_PANEL_HIDDEN_Y;
        if (parts.bottomDressUpButton) parts.bottomDressUpButton->transform.anchoredPosition.y = BOTTOM_BUTTON_HIDDEN_Y;
        // The booked call toggles by position: left pending, it would find the bar hidden and
        // slide it back in.
        Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_TOP_PANEL_HIDE);
    }
    Services().CaptureScreen();
}

void GamePlayScreen::GamesOptionsClickEvent() {
    // Set before opening, so that a panel which clears the flag during the call is not overruled
    // afterwards.
    isOpenChildObject = true;
    PlayClickSound();
    // Without a panel the player keeps control at once.
    if (!Services().OpenOptionsPanel()) UpdateOpenChildObject();
}

void GamePlayScreen::DressUpClickEvent() {
    isOpenChildObject = true;
    PlayClickSound();
    if (!Services().OpenDressUpScreen()) UpdateOpenChildObject();
}

void GamePlayScreen::BtnEventImageClicked() {
    PlayClickSound();
    HideEventImage();
}

void GamePlayScreen::UpdateOpenChildObject() { isOpenChildObject = false; }

void GamePlayScreen::HistoryClickEvent() {
    HistoryPanel* panel = historyPanel.Get();
    // Page Up comes here too, so the check on isOpenChildObject keeps the history from opening
    // over another panel.
    if (!panel || panel->IsOpen() || isOpenChildObject) return;
    PlayClickSound();
    isOpenChildObject = true;
    HideTapHint();
    panel->Open(history);
}

bool GamePlayScreen::HistoryOpen() const { return historyPanel && historyPanel->IsOpen(); }

void GamePlayScreen::KeepSmsClearOfAnswers() {
    GamePlayPhoneSMS* sms = smsPhone.Get();
    if (!sms) return;
    // The message being answered must stay in sight above the answers (landscape leaves the
    // phone little height).
    float top = -1.f;
    // Outside SMS mode, or with no answer or input panel laid out, top stays -1, which stands for
    // no limit. Otherwise the smaller y wins: panels starting at 600 and 500 give 500. Panels
    // without height are passed over because they have no usable edge yet.
    if (currState.isSMSMode)
        for (const auto& panel : {parts.answersPanel, parts.inputPanel})
            if (panel && panel->activeInHierarchy() && panel->transform.screenRect.height > 0)
                top = top < 0 ? panel->transform.screenRect.y : std::min(top, panel->transform.screenRect.y);
    sms->KeepMessagesAbove(top);
}

// --- leaving --------------------------------------------------------------------------

void GamePlayScreen::Update(float /*deltaTime*/) {
    RefreshEnergy();
    // Checked each frame, so the phone follows panels as they appear, go or change size.
    KeepSmsClearOfAnswers();
    if (HistoryOpen()) {
        if (Platform::Input::backKeyPressed() || Platform::Input::GetKeyDown(Platform::KeyCode::PageUp))
            historyPanel->Close();
        // Returning here keeps the key that closed the history from also reopening it or leaving
        // the chapter in the same frame.
        return;
    }
    if (Platform::Input::GetKeyDown(Platform::KeyCode::PageUp) && gameObject()->activeInHierarchy())
        HistoryClickEvent();
    if (!Platform::Input::backKeyPressed() || isOpenChildObject) return;
    // The box above the screen answers the key itself.
    if (UI::PopupScreen::Instance && UI::PopupScreen::Instance->PopupState()) return;
    // With another screen on top of the stack, the back key is not this screen's to handle.
    if (BackStackManager::Exists() && BackStackManager::Instance().PeekScene() != this) return;
    BackEvent();
}

void GamePlayScreen::BackEvent() {
    if (wrapper) wrapper->EnableLoadingPanelSplashBackground(true);
    GameManager* root = GameManager::Instance.Get();
    if (root && root->homeScreen) BackStackManager::Instance().ReplaceAllScenes(root->homeScreen.Get());
    else Platform::LogWarning("no home screen to go back to");
    // The conditions are tested in order, so an ad is requested only when the session data allows
    // one here, and tracked only when it was shown.
    if (root && root->GetSessionAdsData() && root->GetSessionAdsData()->interstitials.gameplay &&
        Services().ShowInterstitial())
        Track("interstitial", "On Leave GamePlay Screen");
}

// --- resume and close -----------------------------------------------------------------

void GamePlayScreen::OnScreenResume() {
    CustomScreen::OnScreenResume();
    // Clears the avatar objects before loading the dressing, so that a change made on the dress-up
    // screen is picked up on return.
    Services().ClearAvatarObjects();
    Services().LoadCurrentDressing();
    // A screen pushed over this one (dress-up) has been popped: the player has control again.
    UpdateOpenChildObject();
}

void GamePlayScreen::OnScreenClose() {
    if (Audio::AudioManager::Exists()) {
        Audio::AudioManager::Instance().PlayBackgroundMusic();
        Audio::AudioManager::Instance().StopAssetCacheSound();
    }
    auto& scheduler = Platform::Scheduler::Instance();
    // Cancels this screen's delayed calls, including an answer still waiting to be sent and the
    // top bar's hiding, so that none of them runs on a closed screen.
    scheduler.CancelInvoke(this);
    scheduler.StopAllRoutines(this);
    for (Platform::TweenHandle* t : {&narrativeFade_, &npcFade_, &meFade_, &thoughtsFade_, &answersFade_, &inputFade_,
                                     &topPanelMove_, &bottomButtonMove_})
        t->Kill(false);
    HideTapHint();
    readAloud.Stop();
    if (sceneView) sceneView->CustomDone();
    CustomScreen::OnScreenClose();
}

}  // namespace Quillora::GamePlay
