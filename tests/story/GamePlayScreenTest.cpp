/*
 * Tests the gameplay screen from the player's side: a step is opened, time is advanced, taps, keys
 * or buttons are fed in, and the requests recorded by the fake wrapper are examined. wrapper.Reply
 * then delivers the next step, which closes the loop of show, answer and reply. Two timings shape
 * nearly all the numbers here: bubbles take 0.5 s to fade, and answer requests keep at least 1 s
 * between them, counted from the opening for the first. A check that nothing was sent therefore
 * has to wait past that second.
 */
#include "story/GamePlayScreen.h"

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "app/BackStackManager.h"
#include "app/CustomScreen.h"
#include "app/PopupScreen.h"
#include "platform/input/Input.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "story/EndOfChapter.h"
#include "story/TextTypewriterEffect.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::GamePlayScreen;
namespace S = Steps;

// Paths of the four bubble panels below the screen; Shown, Part and the helpers of the fixture
// take them.
constexpr const char* kNarrative = "Bubbles/NarrativePanel";
constexpr const char* kNpc = "Bubbles/NPCPanel";
constexpr const char* kMe = "Bubbles/MePanel";
constexpr const char* kThoughts = "Bubbles/ThoughtsPanel";

class GamePlayScreenTest : public GamePlayTest {
protected:
    float Alpha(const char* panel) { return Part(panel)->GetComponent<Platform::CanvasGroup>()->alpha; }
    // Reads the text as currently displayed, so while a line is being typed this is only its
    // beginning.
    std::string TextOf(const std::string& panel) {
        return Part(panel + "/Bubble/Row/TextSizer/Text")->GetComponent<Platform::Text>()->text;
    }
    // Lets the open step finish typing and its bubbles settle, so the player may go on.
    void Settle() { Advance(3.0); }
};

TEST_F(GamePlayScreenTest, OpeningShowsTheFirstStepAndLiftsTheSplash) {
    Open(S::Npc("Mara", "Hello there."));
    EXPECT_EQ(screen->gamePlayState, GamePlayScreen::GAMEPLAYSTATE_NORMAL);
    EXPECT_FALSE(wrapper.splash) << "the first step removes the splash even without media events";
    EXPECT_EQ(screen->currentChapterId, 12);
    EXPECT_EQ(Part("TopPanel/ChapterName")->GetComponent<Platform::Text>()->text, "Chapter 1, The Letter");
    // Nothing faded before the first step, so its bubble comes at once, from transparent.
    ASSERT_TRUE(Shown(kNpc));
    EXPECT_FLOAT_EQ(Alpha(kNpc), 0.f);
    EXPECT_EQ(Part("Bubbles/NPCPanel/Bubble/NamePlate/Label")->GetComponent<Platform::Text>()->text, "Mara");
    EXPECT_FALSE(screen->nextEnabled);
    Advance(0.25);
    // Halfway through the 0.5 s fade, hence about 0.5; the tolerance allows for whole frames.
    EXPECT_NEAR(Alpha(kNpc), 0.5f, 0.05f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(Alpha(kNpc), 1.f);
    EXPECT_TRUE(screen->nextEnabled);
    // The top panel came down and goes back up by itself after 5 s.
    EXPECT_FLOAT_EQ(Part("TopPanel")->transform.anchoredPosition.y, GamePlayScreen::TOP_PANEL_SHOWN_Y);
    // By now 0.25 + 0.3 + 5.7 = 6.25 s have passed, which covers the 5 s stay and the slide back
    // up.
    Advance(5.7);
    EXPECT_FLOAT_EQ(Part("TopPanel")->transform.anchoredPosition.y, GamePlayScreen::TOP_PANEL_HIDDEN_Y);
}

TEST_F(GamePlayScreenTest, PreviousBubblesFadeOutBeforeTheNextOnesFadeIn) {
    Open(S::Narrative("The harbour sleeps."));
    Settle();
    TapPlayArea();
    ASSERT_EQ(wrapper.requests.size(), 1u);
    wrapper.Reply(S::Npc("Mara", "You came back."));
    // The narrative fades out first; the NPC waits for it.
    Advance(0.25);
    EXPECT_TRUE(Shown(kNarrative));
    EXPECT_NEAR(Alpha(kNarrative), 0.5f, 0.05f);
    EXPECT_FALSE(Shown(kNpc));
    // At 0.52 s the fade out is over and the NPC bubble has had only some 0.02 s of its own fade,
    // so its alpha is near 0.04.
    Advance(0.27);
    EXPECT_FALSE(Shown(kNarrative)) << "a faded panel the new step does not use is switched off";
    ASSERT_TRUE(Shown(kNpc));
    EXPECT_LT(Alpha(kNpc), 0.1f);
    EXPECT_FALSE(screen->nextEnabled);
    Advance(0.5);
    EXPECT_FLOAT_EQ(Alpha(kNpc), 1.f);
    EXPECT_TRUE(screen->nextEnabled);
}

TEST_F(GamePlayScreenTest, BubbleKindsShowOnTheirOwnPanelsInOrder) {
    struct Case {
        const char* name;
        S::State state;
        const char* panel;
    };
    const Case cases[] = {
        {"narrative", S::Narrative("Rain on the window."), kNarrative},
        {"npc", S::Npc("Leo", "Over here!", "male"), kNpc},
        {"me", S::Me("Ava", "I know."), kMe},
        {"thoughts", S::Me("Ava", "Should I trust him?", true), kThoughts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.state);
        Settle();
        // Checks all four panels, so a bubble left on from the previous case fails as well as a
        // missing one.
        for (const char* p : {kNarrative, kNpc, kMe, kThoughts}) EXPECT_EQ(Shown(p), p == std::string(c.panel)) << p;
        EXPECT_EQ(TextOf(c.panel), c.state.text);
        screen->OnScreenClose();
    }
}

TEST_F(GamePlayScreenTest, TapWhileTypingShowsTheWholeTextAndSendsNothing) {
    const std::string line = "A long sentence that takes a while to type out on the bubble.";
    Open(S::Npc("Mara", line));
    Advance(0.2);
    ASSERT_TRUE(screen->isTextTyping);
    EXPECT_LT(TextOf(kNpc).size(), line.size());
    TapPlayArea();
    EXPECT_EQ(TextOf(kNpc), line);
    EXPECT_FALSE(screen->isTextTyping);
    EXPECT_TRUE(wrapper.requests.empty());
    // The next tap, once the bubble has been up for 0.5 s, sends the default value.
    Advance(0.4);
    TapPlayArea();
    // The tap came 0.2 + 0.4 = 0.6 s after the opening, so its request is held until 1.0 s; a full
    // second more is ample.
    Advance(1.0);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    EXPECT_EQ(wrapper.requests[0].answer, 1);
    EXPECT_FALSE(wrapper.requests[0].isInput);
}

TEST_F(GamePlayScreenTest, AnswerStepsProceedOnlyByButtons) {
    Open(S::Answers({"Stay", "Run", "Call for help"}));
    Settle();
    // The step has been up for 3 s and 1.5 s more follow, so a request that was merely delayed
    // would have shown up.
    TapPlayArea();
    Advance(1.5);
    EXPECT_TRUE(wrapper.requests.empty()) << "tapping the play area does nothing on an answer step";
    for (int i = 0; i < GamePlayScreen::ANSWER_BUTTONS; ++i) {
        const std::string path = "AnswersPanel/Answer" + std::to_string(i);
        EXPECT_EQ(Shown(path), i < 3) << path;
    }
    EXPECT_EQ(Part("AnswersPanel/Answer2/Label")->GetComponent<Platform::Text>()->text, "Call for help");
    screen->OnAnswerButton(2);
    Advance(0.1);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    // Buttons count from 0 and the answers sent here from 1, so button 2 sends 3.
    EXPECT_EQ(wrapper.requests[0].answer, 3);
}

TEST_F(GamePlayScreenTest, MoreAnswersThanButtonsShowTheFirstEight) {
    Open(S::Answers({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    Settle();
    for (int i = 0; i < GamePlayScreen::ANSWER_BUTTONS; ++i)
        EXPECT_TRUE(Shown("AnswersPanel/Answer" + std::to_string(i)));
    // The list is cut, not scrolled or shifted: the last button carries the eighth answer, and the
    // ninth and tenth have no button.
    EXPECT_EQ(Part("AnswersPanel/Answer7/Label")->GetComponent<Platform::Text>()->text, "8");
    EXPECT_FLOAT_EQ(Part("AnswersPanel/Answer0")->GetComponent<Platform::LayoutElement>()->preferredHeight,
                    GamePlayScreen::ANSWER_MIN_HEIGHT)
        << "eight answers on a short screen shrink to the minimum height";
    screen->OnAnswerButton(7);
    Advance(0.1);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    EXPECT_EQ(wrapper.requests[0].answer, 8);
}

TEST_F(GamePlayScreenTest, AnswerRequestsLeaveAtLeastOneSecondApart) {
    Open(S::Answers({"Yes", "No"}));
    Advance(0.6);
    screen->OnAnswerButton(0);
    // The press at 0.6 s is accepted, but at 0.98 s the request is still held; 0.05 s later, at
    // 1.03 s, it has left.
    Advance(0.38);
    EXPECT_TRUE(wrapper.requests.empty()) << "1.0 s has not passed since the opening";
    // Loading starts with the press, not with the sending, so the player sees a reaction during
    // the wait.
    EXPECT_TRUE(wrapper.loading);
    Advance(0.05);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    const double first = wrapper.requests[0].at;
    // The small tolerance absorbs rounding from adding up frame times.
    EXPECT_GE(first, 1.0 - 1e-6);
    wrapper.Reply(S::Answers({"Left", "Right"}));
    EXPECT_FALSE(wrapper.loading);
    // The player answers as soon as the buttons are there, ahead of their fade.
    Advance(0.1);
    screen->OnAnswerButton(1, true);
    // The second press comes about 1.13 s after the opening. At 1.63 s its request is still held,
    // and by 2.13 s it has gone, a second after the first one.
    Advance(0.5);
    EXPECT_EQ(wrapper.requests.size(), 1u);
    Advance(0.5);
    ASSERT_EQ(wrapper.requests.size(), 2u);
    EXPECT_GE(wrapper.requests[1].at - first, 1.0 - 1e-6);
    EXPECT_EQ(wrapper.requests[1].answer, 2);
}

// The typed text is trimmed and used if anything remains; otherwise the trimmed placeholder is
// used; if that is blank too, nothing is sent. So "  Leo  " with placeholder "Mara" sends "Leo",
// while blanks with a blank placeholder send nothing. Quotation marks inside the text arrive
// unchanged.
TEST_F(GamePlayScreenTest, TypedInputFallsBackToThePlaceholder) {
    struct Case {
        const char* typed;
        const char* placeholder;
        bool sent;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", false, ""},
        {"   ", "  ", false, ""},
        {"", "  Mara ", true, "Mara"},
        {"  Leo  ", "Mara", true, "Leo"},
        {"Say \"hi\"", "", true, "Say \"hi\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "' placeholder '" + c.placeholder + "'");
        // Cases that send never get a reply, so the record and the loading flag are put back by
        // hand before the next one.
        wrapper.requests.clear();
        wrapper.loading = false;
        Open(S::Input(c.placeholder, "What is her name?"));
        Settle();
        EXPECT_EQ(Part("InputPanel/Label")->GetComponent<Platform::Text>()->text, "What is her name?");
        Part("InputPanel/Field")->GetComponent<Platform::InputField>()->SetText(c.typed);
        TapPlayArea();
        Advance(0.1);
        EXPECT_TRUE(wrapper.requests.empty()) << "a tap never confirms the input";
        screen->OnInputDataOK();
        Advance(0.1);
        ASSERT_EQ(wrapper.requests.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_TRUE(wrapper.requests[0].isInput);
            EXPECT_EQ(wrapper.requests[0].text, c.expected);
        }
        screen->OnScreenClose();
    }
}

TEST_F(GamePlayScreenTest, EndOfChapterHandsOverAndSendsNothingMore) {
    std::vector<std::pair<std::string, std::string>> events;
    services.trackContentEvent = [&](const std::string& n, const std::string& d) { events.push_back({n, d}); };
    auto* panel = Quillora::GamePlay::EndOfChapter::Create(screen->gameObject());
    ASSERT_NE(panel, nullptr);
    // Only the end panel is installed; the other two parts stay null, as this test does not use
    // them.
    screen->SetParts(nullptr, nullptr, panel);
    Open(S::Npc("Mara", "Goodbye."));
    Settle();
    TapPlayArea();
    Advance(1.0);
    S::State end = S::Npc("Mara", "See you soon.");
    // The chapter's end arrives as an ordinary reply with the completed flag set, so the step
    // still has text to show.
    end.endOfChapter_Completed = true;
    end.endOfChapter_Next = 13;
    wrapper.Reply(end);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->nextChapterValue, 13);
    ASSERT_FALSE(events.empty());
    // The event names the chapter that was played, 12, not the next one, 13.
    EXPECT_EQ(events.back(), std::make_pair(std::string("end_of_chapter"), std::string("End Of Chapter {12}")));
    Settle();
    EXPECT_TRUE(Shown(kNpc)) << "the last words stay readable under the panel";
    EXPECT_FALSE(screen->nextEnabled);
    TapPlayArea();
    screen->OnAnswerButton(0);
    Advance(2.0);
    // The one request is the tap that led to the final step; neither the tap nor the answer button
    // after it adds another.
    EXPECT_EQ(wrapper.requests.size(), 1u);
}

TEST_F(GamePlayScreenTest, VoiceFacesMarkTheNamePlateAndGenderColoursIt) {
    struct Case {
        const char* face;
        const char* gender;
        bool voice;
        int colour;
    };
    // Both "voice" and "hide" switch the voice mark on, "smile" does not. The plate colour follows
    // the gender alone: index 2 for male and 3 for female, whatever the face.
    const Case cases[] = {{"voice", "male", true, 2}, {"hide", "female", true, 3}, {"smile", "female", false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        Open(S::Npc("Leo", "Hello?", c.gender, c.face));
        EXPECT_EQ(Shown("Bubbles/NPCPanel/Bubble/NamePlate/Voice"), c.voice);
        const Platform::Color plate = Part("Bubbles/NPCPanel/Bubble/NamePlate")->GetComponent<Platform::Image>()->color;
        EXPECT_EQ(plate, wrapper.GetColor(c.colour));
        screen->OnScreenClose();
    }
}

TEST_F(GamePlayScreenTest, EventPictureIsRetriedOnceThenDropped) {
    int fetches = 0;
    bool succeed = false;
    services.fetchAsset = [&](const std::string&, const std::string&, std::function<void(bool)> done) {
        ++fetches;
        // Calls back from within the fetch, so both attempts are over by the time Open returns.
        done(succeed);
    };
    auto tex = Platform::Texture::Create(40, 20, Platform::Color::White());
    // The sprite can be loaded in both halves of the test, so a missing picture in the first half
    // is due to the failed fetch alone.
    services.loadSprite = [&](const std::string&) -> Platform::SpritePtr { return Platform::Sprite::Create(tex); };
    S::State step = S::Narrative("A letter lies on the table.");
    step.events_hasImage = true;
    step.events_imageUrl = "http://x/letter.png";
    Open(step);
    EXPECT_EQ(fetches, 2) << "one immediate retry";
    EXPECT_FALSE(Shown("EventImageHolder"));
    // Losing the picture must not hold up the story; the step carries on as a normal one.
    EXPECT_EQ(screen->gamePlayState, GamePlayScreen::GAMEPLAYSTATE_NORMAL);

    screen->OnScreenClose();
    fetches = 0;
    succeed = true;
    Open(step);
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(Shown("EventImageHolder"));
    EXPECT_TRUE(Shown("EventImageHolder/Frame"));
    // The texture is 40 by 20, so the frame has to take the ratio 40 / 20 = 2.
    EXPECT_FLOAT_EQ(Part("EventImageHolder/Area/Picture")->GetComponent<Platform::AspectRatioFitter>()->aspectRatio,
                    2.f);
    screen->BtnEventImageClicked();
    EXPECT_FALSE(Shown("EventImageHolder"));
}

TEST_F(GamePlayScreenTest, RefusedAnswerLeavesTheStepShownAndLocked) {
    Open(S::Npc("Mara", "Pay up."));
    Settle();
    TapPlayArea();
    Advance(1.0);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    // The session never calls back (out of PA); the bubble stays, nothing more is sent.
    Advance(3.0);
    EXPECT_TRUE(Shown(kNpc));
    // Next stays off after an answer is sent and comes back only with a new step, so later taps
    // have no effect.
    EXPECT_FALSE(screen->nextEnabled);
    TapPlayArea();
    Advance(2.0);
    EXPECT_EQ(wrapper.requests.size(), 1u);
}

TEST_F(GamePlayScreenTest, ChildScreenBlocksTapsUntilControlComesBack) {
    Open(S::Npc("Mara", "Wait."));
    Settle();
    screen->GamesOptionsClickEvent();  // no options panel installed: control comes straight back
    // The flag is a static of the class, not of one screen, so leaving it set would block taps on
    // other screens too.
    EXPECT_FALSE(GamePlayScreen::isOpenChildObject);
    bool dressUpOpened = false;
    services.openDressUpScreen = [&] { dressUpOpened = true; };
    screen->DressUpClickEvent();
    EXPECT_TRUE(dressUpOpened);
    EXPECT_TRUE(GamePlayScreen::isOpenChildObject);
    // Opening the dress-up screen sets the flag, and taps are dropped rather than stored: the
    // count after resuming is one, from the later tap alone.
    TapPlayArea();
    Advance(1.5);
    EXPECT_TRUE(wrapper.requests.empty());
    screen->OnScreenResume();  // the dress-up screen was popped
    EXPECT_FALSE(GamePlayScreen::isOpenChildObject);
    TapPlayArea();
    Advance(1.0);
    EXPECT_EQ(wrapper.requests.size(), 1u);
}

// A bare screen that gives the back stack somewhere to go without building the real home.
class HomeStandIn : public Platform::ComponentT<HomeStandIn, Quillora::CustomScreen> {};

TEST_F(GamePlayScreenTest, BackKeyLeavesForHomeAndMayShowAnInterstitial) {
    auto* homeGo = shell.canvas->AddChild("HomeScreen");
    auto* home = homeGo->AddComponent<HomeStandIn>();
    Quillora::GameManager::Instance->homeScreen = home;
    Quillora::Api::poco::Ads ads;
    ads.interstitials.gameplay = true;
    Quillora::GameManager::Instance->UpdateSessionAdsData(ads);
    std::vector<std::string> events;
    services.trackContentEvent = [&](const std::string& n, const std::string& d) { events.push_back(n + ":" + d); };
    services.showInterstitial = [] { return true; };
    // The first step is placed in the wrapper and the screen is pushed on the back stack, because
    // the back key acts on the stack's top screen.
    S::Npc("Mara", "Leaving already?").CopyTo(wrapper.initial);
    Quillora::BackStackManager::Instance().PushScene(screen, true, {"12", "Chapter 1", "The Letter"});
    Advance(0.5);
    ASSERT_EQ(Quillora::BackStackManager::Instance().PeekScene(), screen);
    // The back key is pressed for this one frame; the second after it leaves time for the change
    // of screens.
    Frame(1.0 / 60.0, true);
    Advance(1.0);
    EXPECT_EQ(Quillora::BackStackManager::Instance().PeekScene(), home);
    EXPECT_TRUE(wrapper.splash);
    ASSERT_FALSE(events.empty());
    // Only the last event is compared, as opening the chapter may track events of its own.
    EXPECT_EQ(events.back(), "interstitial:On Leave GamePlay Screen");
}

TEST_F(GamePlayScreenTest, KeysGoOnLikeATapButNotOverAnswersABoxOrAField) {
    using Platform::KeyCode;
    S::Narrative("The harbour sleeps.").CopyTo(wrapper.initial);
    Quillora::BackStackManager::Instance().PushScene(screen, true, {"12", "Chapter 1", "The Letter"});
    // Running total of the requests expected so far. It is raised inside the assertions, whose
    // arguments are evaluated once, and compared unchanged where nothing may be sent.
    size_t sent = 0;
    for (KeyCode key : {KeyCode::Space, KeyCode::Return, KeyCode::RightArrow}) {
        SCOPED_TRACE(static_cast<int>(key));
        // Waits out the typing and the 1 s spacing; otherwise a key would only complete the text,
        // or its request would be late for the 0.1 s check.
        Settle();
        Frame(1.0 / 60, false, key);
        Advance(0.1);
        ASSERT_EQ(wrapper.requests.size(), ++sent);
        EXPECT_EQ(wrapper.requests.back().answer, 1);
        // Answers wait for their buttons.
        wrapper.Reply(key == KeyCode::RightArrow ? S::Answers({"Stay", "Run"}) : S::Narrative("The tide turns."));
    }
    Settle();
    // With answers on show neither key may choose for the player; only the button below sends.
    Frame(1.0 / 60, false, KeyCode::Space);
    Frame(1.0 / 60, false, KeyCode::Return);
    Advance(1.5);
    EXPECT_EQ(wrapper.requests.size(), sent);
    screen->OnAnswerButton(1);
    Advance(0.1);
    ASSERT_EQ(wrapper.requests.size(), ++sent);

    // Enter answers the message box over play, not the story beneath it.
    wrapper.Reply(S::Narrative("A gull cries."));
    Settle();
    auto* box = Quillora::UI::PopupScreen::Instance.Get();
    ASSERT_NE(box, nullptr);
    box->DisplayPopupShow("title", "message", nullptr, true, true);
    Frame(1.0 / 60, false, KeyCode::Return);
    Advance(1.0);
    // The key went to the box and closed it, while the request count did not move.
    EXPECT_FALSE(box->PopupState());
    EXPECT_EQ(wrapper.requests.size(), sent);
    // With the box gone the same step is still waiting, and a key moves it on again.
    Frame(1.0 / 60, false, KeyCode::Space);
    Advance(0.1);
    ASSERT_EQ(wrapper.requests.size(), ++sent);

    // A typed answer: Space belongs to the field, Enter sends what was typed.
    wrapper.Reply(S::Input("", "What is her name?"));
    Settle();
    auto* field = Part("InputPanel/Field")->GetComponent<Platform::InputField>();
    // The field must have the focus before text is fed in; the next frame then delivers both the
    // text and the key.
    field->ActivateInputField();
    Platform::Input::FeedText("Leo");
    Frame(1.0 / 60, false, KeyCode::Space);
    Advance(1.0);
    // Space moved the narrative on earlier but sends nothing while the field is being edited.
    EXPECT_EQ(wrapper.requests.size(), sent);
    Frame(1.0 / 60, false, KeyCode::Return);
    Advance(0.1);
    ASSERT_EQ(wrapper.requests.size(), ++sent);
    EXPECT_TRUE(wrapper.requests.back().isInput);
    // Sent as typed input, with the field's text and no stray characters from the Space or Enter
    // press.
    EXPECT_EQ(wrapper.requests.back().text, "Leo");
}

}  // namespace
}  // namespace QuilloraTest
