/*
 * Tests the panel shown when a chapter ends: its texts, its offer of energy for a watched video,
 * and the ways out of it. The fixture puts recording screens on the real back stack, so a test
 * sees where a button led by asking which screen is on top. End hands the panel a finished state
 * and shows it, while WithVideo decides beforehand whether the advert SDK has a video ready. A
 * reward runs from the video through the scripted server to a popup, and only closing that popup
 * opens the next chapter.
 */
#include "story/EndOfChapter.h"

#include "StoryTest.h"
#include "app/BackStackManager.h"
#include "app/PopupScreen.h"
#include "platform/sdk/AdvertPanel.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/MediationManager.h"
#include "story/ChapterTitleScreen.h"

namespace QuilloraTest {
namespace {

using Platform::AdvertSdk;
using Quillora::BackStackManager;
using Quillora::MediationManager;
using Quillora::GamePlay::ChapterTitleScreen;
using Quillora::GamePlay::EndOfChapter;
using Quillora::GamePlay::GamePlayScreenState;
using Quillora::UI::PopupScreen;

// The answer to a reward claim. Its session part must reach the game's own data, so a daily energy
// of 8 and the ads flag are what the tests look for afterwards.
constexpr const char* REWARD = R"({"status":"success","errors":[],
  "session":{"avatar":{"id":1,"energy_daily":8,"energy_premium":2,"coins":50},
             "ads":{"intertistial":true,"interstitials":{"gameplay":true}}},
  "payload":{"reward":{"energy":2}}})";

class EndPanelTest : public StoryTest {
protected:
    // The base comes first because the server, canvas and root used below are its work. Both
    // screens and the wrapper must exist before the title screen and the panel are created from
    // them, and gameplay is pushed last so that each test starts with it on top.
    void SetUp() override {
        StoryTest::SetUp();
        AdvertSdk::Instance().Reset();
        server.Answer("/rewards/current/chapter", REWARD);
        gameplay = RecordingScreen::Make(canvas, "GamePlayScreen");
        home = RecordingScreen::Make(canvas, "HomeScreen");
        chapters = RecordingScreen::Make(canvas, "ChaptersListScreen");
        root->homeScreen = home;
        EndOfChapter::chaptersListScreen = chapters;
        // This hook is static and captures the fixture, so it would outlive the test with a
        // dangling pointer if TearDown did not clear it.
        EndOfChapter::trackContentEvent = [this](const std::string& n, const std::string& d) {
            tracked.push_back(n + "|" + d);
        };
        title = ChapterTitleScreen::Create(canvas, &wrapper, gameplay);
        panel = EndOfChapter::Create(gameplay->gameObject());
        ASSERT_NE(panel, nullptr);
        Quillora::ConfigBig::RootObject config;
        // The offer takes its amount from here: 2 becomes "Watch a video: +2 energy".
        config.payload.game.ux.plugins.rewards.gameplay.chapter = 2;
        root->gameData->SetBigConfig(config);
        BackStackManager::Instance().PushScene(gameplay, true, {});
        Frame();
    }
    void TearDown() override {
        Platform::AdvertPanel::CloseCurrent(false);
        AdvertSdk::Instance().Reset();
        // Static members keep their values from one test to the next, and this one points at a
        // screen that belongs to the test now ending.
        EndOfChapter::chaptersListScreen.Reset();
        EndOfChapter::trackContentEvent = nullptr;
        Platform::SocialNetworkSdk::Instance().Reset();
        StoryTest::TearDown();
    }
    void WithVideo(bool available) {
        Quillora::ConfigBig::Mediation m;
        m.admob.android.appId = "app";
        // An empty unit id is how the tests get a start without any video; the final assert in
        // this helper confirms that the manager sees it that way.
        m.admob.android.rewardVideo_top = available ? "rv" : "";
        // A fresh SDK and manager each time, as at a new start of the game.
        AdvertSdk::Instance().Reset();
        // The manager is a single shared instance, so its flag is cleared to have Init set it up
        // again with the ids given here.
        MediationManager::Instance().IsInitialized = false;
        MediationManager::Instance().Init(&m);
        MediationManager::Instance().RequestRewardedVideoLoad();
        Settle();
        ASSERT_EQ(MediationManager::Instance().IsRewardedVideoAvailable(), available);
    }
    // The SDK finishes work outside the frame loop, and a frame may in turn ask it for more.
    // Waiting and running a frame by turns, five times, lets such chains come to rest.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(AdvertSdk::Instance().WaitIdle());
            NetFrame();
        }
    }
    // The data must be set before the panel is told that the chapter ended. A `next` of -1 stands
    // for no further chapter, and the current slug "1" is what shows up as "Chapter 1".
    void End(int next, const std::string& title = "Lanterns at Dusk") {
        GamePlayScreenState s;
        s.endOfChapter_Completed = true;
        s.endOfChapter_Next = next;
        s.endOfChapter_NextSlug = "2";
        s.endOfChapter_NextTitle = "The Drowned Bell";
        s.endOfChapter_Timestamp = "12:30";
        s.endOfChapter_currentSlug = "1";
        s.endOfChapter_currentTitle = title;
        panel->SetChapterData(s);
        panel->OnChapterEnded();
        Frame();
    }
    bool OfferShown() const { return panel->rewardButton->gameObject()->activeInHierarchy(); }
    Quillora::CustomScreen* Top() const { return BackStackManager::Instance().PeekScene(); }

public:
    // These are public because the navigation test forms pointers to them, such as
    // &EndPanelTest::home. C++ refuses that for protected members of a base, even inside the
    // derived class that TEST_F generates.
    RecordingScreen *gameplay = nullptr, *home = nullptr, *chapters = nullptr;
    ChapterTitleScreen* title = nullptr;
    EndOfChapter* panel = nullptr;
    std::vector<std::string> tracked;
};

TEST_F(EndPanelTest, OfferAnnouncesTheConfiguredEnergyOnlyWhenAVideoIsReady) {
    WithVideo(false);
    // An empty title must leave the name blank while the chapter number is still shown.
    End(2, "");
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(panel->chapterNum->text, "Chapter 1");
    EXPECT_EQ(panel->chapName->text, "");
    EXPECT_EQ(panel->timeStampText->text, "12:30");

    WithVideo(true);
    End(2);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(panel->rewardText->text, "Watch a video: +2 energy");
    EXPECT_EQ(panel->chapName->text, "Lanterns at Dusk");
}

TEST_F(EndPanelTest, NavigationButtonsLeaveThePanel) {
    struct Case {
        const char* button;
        RecordingScreen* EndPanelTest::*target;
    };
    for (const Case c : {Case{"Card/Buttons/BtnListOfChapters", &EndPanelTest::chapters},
                         Case{"Card/Buttons/BtnHome", &EndPanelTest::home}}) {
        SCOPED_TRACE(c.button);
        // Each round has left another screen on top, so the stack is put back to gameplay alone
        // before the panel is shown again.
        BackStackManager::Instance().ReplaceAllScenes(gameplay, {});
        Frame();
        End(2);
        panel->gameObject()->Find(c.button)->GetComponent<Platform::Button>()->Press();
        Frame();
        EXPECT_FALSE(panel->IsShown());
        EXPECT_EQ(Top(), this->*c.target);
        // The target screen is opened with one argument, "1", the slug of the chapter that has
        // just ended.
        EXPECT_EQ((this->*c.target)->opened.back(), std::vector<std::string>{"1"});
        // The second showing 2 s later must not bring the panel back.
        Advance(2.5);
        EXPECT_FALSE(panel->IsShown());
    }
}

TEST_F(EndPanelTest, AWatchedVideoIsRewardedByTheServerThenTheNextChapterOpens) {
    WithVideo(true);
    End(2);
    panel->OnYesClickEvent();
    EXPECT_TRUE(panel->IsWaitingForVideo());
    ASSERT_NE(Platform::AdvertPanel::Current(), nullptr);
    // A little more than the SDK's default length is waited, so the video counts as watched to its
    // end.
    Advance(AdvertSdk::Behaviour{}.rewardedSeconds + 0.2);
    Settle();
    ASSERT_TRUE(PumpUntil([&] { return PopupScreen::Instance->PopupState(); }));
    EXPECT_EQ(RequestsTo("/rewards/current/chapter"), 1u);
    EXPECT_EQ(root->gameData->EnergyDaily, 8);
    ASSERT_TRUE(root->GetSessionAdsData());
    EXPECT_TRUE(root->GetSessionAdsData()->intertistial);
    EXPECT_EQ(PopupScreen::Instance->parts().title->text, "End of chapter");
    EXPECT_FALSE(panel->IsWaitingForVideo());

    // Closing the advert afterwards finds nobody listening any more.
    Platform::AdvertPanel::Current()->Close();
    Settle();
    // The reward alone does not move the player on: gameplay stays on top until the popup is
    // confirmed.
    EXPECT_EQ(Top(), gameplay);
    PopupScreen::Instance->OkayClickEvent();
    Frame();
    EXPECT_EQ(Top(), title);
    EXPECT_EQ(wrapper.started, std::vector<int>{2});
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(tracked, (std::vector<std::string>{"rewardVideo_start|At End of Chapter",
                                                 "rewardVideo_completed|At End of Chapter"}));
}

TEST_F(EndPanelTest, ARewardWhoseAnswerIsLostIsAskedForAgainUnderItsKey) {
    WithVideo(true);
    // The server loses its first answer to the claim, so the panel only gets its reward through a
    // second request.
    server.DropNext("/rewards/current/chapter");
    End(2);
    panel->OnYesClickEvent();
    Advance(AdvertSdk::Behaviour{}.rewardedSeconds + 0.2);
    Settle();
    ASSERT_TRUE(PumpUntil([&] { return PopupScreen::Instance->PopupState(); }));
    EXPECT_EQ(PopupScreen::Instance->parts().title->text, "End of chapter") << "no network error was shown";
    EXPECT_EQ(root->gameData->EnergyDaily, 8);
    std::vector<std::string> keys;
    for (const auto& r : server.Requests())
        if (r.target.find("/rewards/current/chapter") != std::string::npos) keys.push_back(r.idempotencyKey);
    // Two requests with one and the same key let the server recognise the repeat, so that the
    // reward need not be given twice.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].size(), 32u);
    EXPECT_EQ(keys[1], keys[0]);
}

TEST_F(EndPanelTest, AVideoClosedEarlyGoesOnWithoutReward) {
    // With 2 the title screen of the next chapter must open; with -1 there is none, and the list
    // of chapters takes its place.
    for (int next : {2, -1}) {
        SCOPED_TRACE(next);
        BackStackManager::Instance().ReplaceAllScenes(gameplay, {});
        Frame();
        WithVideo(true);
        End(next);
        panel->OnYesClickEvent();
        // One second is less than the video's full length, so the advert is closed before a reward
        // is earned.
        Advance(1.0);
        Platform::AdvertPanel::Current()->Close();
        Settle();
        EXPECT_FALSE(panel->IsShown());
        // The two screens are of different classes, and the conditional needs a common type:
        // casting one to CustomScreen lets the other convert to it.
        EXPECT_EQ(Top(), next == -1 ? static_cast<Quillora::CustomScreen*>(chapters) : title);
    }
    // This counts over both rounds, so neither early close may have sent a claim.
    EXPECT_EQ(RequestsTo("/rewards/"), 0u);
    EXPECT_EQ(tracked.back(), "rewardVideo_closed|At End of Chapter");
}

TEST_F(EndPanelTest, NoVideoExplainsItselfAndThePanelStays) {
    WithVideo(false);
    End(2);
    panel->OnYesClickEvent();
    EXPECT_FALSE(panel->IsWaitingForVideo());
    // A handler left behind here would let a later video, started elsewhere, act on this panel.
    EXPECT_EQ(MediationManager::Instance().OnRewardedVideoClosed.subscriberCount(), 0u);
    ASSERT_TRUE(PopupScreen::Instance->PopupState());
    EXPECT_EQ(PopupScreen::Instance->parts().title->text, "No video available");
    PopupScreen::Instance->OkayClickEvent();
    Advance(0.5);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Top(), gameplay);
}

TEST_F(EndPanelTest, ShareGoesThroughTheSocialNetwork) {
    End(2);
    panel->btnShare->Press();
    const auto shares = Platform::SocialNetworkSdk::Instance().Shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].caption, "I just finished a chapter of my story! Come and play with me.");
    EXPECT_EQ(shares[0].linkName, "Quillora");
}

}  // namespace
}  // namespace QuilloraTest
