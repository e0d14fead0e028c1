/*
 * Drives the free rewards screen from the outside: taps on its buttons, adverts watched or closed
 * early, and a clock that can be moved. Tests set the advert state first, then call Open, which
 * waits until the rewards are there, and compare energy, coins, recorded requests and popups
 * before and after a claim. Replies arrive through the main thread's queue, so a test has to pump
 * or settle before it reads a result. A claim starts the chest animation, and FinishAnimation
 * plays it out.
 */
#include "rewards/FreeApScreen.h"

#include "RewardsTestSupport.h"
#include "app/PopupScreen.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/CrossPromoBanner.h"
#include "rewards/NewFreePAView.h"
#include "rewards/RewardsServices.h"
#include "shell/AppShell.h"

namespace QuilloraTest {
namespace {

using Quillora::UI::FreeApScreen;

constexpr const char* CONTENT = "Scroll/Viewport/Content/";

class FreeApScreenTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // A skip or a failure in the base SetUp returns from that function alone, so this one has
        // to stop by itself before it touches the scene.
        if (IsSkipped()) return;
        auto* canvas = scene->Find(Quillora::AppShell::CANVAS_NAME);
        ASSERT_TRUE(canvas);
        auto* blocker = canvas->Find("UIBlockerForScreenTransitions");
        screen = FreeApScreen::Create(canvas, blocker ? blocker->GetSiblingIndex() : -1);
        ASSERT_TRUE(screen);
        RecordRequests();
    }

    // Opens the screen over the placeholder and loads its rewards, as the home screen does.
    void Open() {
        Quillora::BackStackManager::Instance().PushScene(screen, false);
        screen->LoadChestRewards();
        // Waits for the calendar and the packs; the coins chest is not part of the condition, so
        // its test checks isCoinsChestLoaded itself. A failed ASSERT in a helper leaves the
        // helper, not the test that called it.
        ASSERT_TRUE(PumpUntil([&] { return screen->isCalendarChestLoaded && screen->jsonNewFreePa.has_value(); }));
        Settle();
        Frame();
    }
    void Tap(const std::string& path) {
        auto* go = screen->gameObject()->Find(path);
        ASSERT_TRUE(go) << path;
        auto* b = go->GetComponent<Platform::Button>();
        ASSERT_TRUE(b) << path;
        // Invokes the listeners directly, without a pointer event, so whatever lies over the
        // button on the canvas plays no part.
        b->onClick.Invoke();
    }
    std::string TextOf(const std::string& path) {
        auto* go = screen->gameObject()->Find(path);
        auto* t = go ? go->GetComponent<Platform::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Runs the chest animation to its end while the calendar reloads.
    void FinishAnimation() {
        ASSERT_TRUE(screen->rewardAnimation->IsPlaying());
        // Half a second beyond the total covers rounding in the steps of 1/30 s. Draining before
        // each frame lets the calendar's reply in while the animation is still running.
        for (float t = 0; t < Quillora::UI::RewardAnimation::TotalSeconds() + 0.5f; t += 1.f / 30) {
            Platform::MainThreadQueue::Instance().Drain();
            Frame(1.0 / 30);
        }
        Settle();
        EXPECT_FALSE(screen->rewardAnimation->IsPlaying());
    }
    // Counts just the living children that carry a pack view, so destroyed ones and the hint do
    // not shift the index. Beyond the last pack it returns null. Fetch the pack again after a
    // claim rather than keeping the pointer, since the views can be replaced.
    Quillora::UI::NewFreePAView* Pack(size_t i) {
        auto* packs = screen->newFreePaRewardParent.Get();
        std::vector<Quillora::UI::NewFreePAView*> views;
        for (const auto& c : packs->children())
            if (c->IsAlive())
                if (auto* v = c->GetComponent<Quillora::UI::NewFreePAView>()) views.push_back(v);
        return i < views.size() ? views[i] : nullptr;
    }

    FreeApScreen* screen = nullptr;
};

TEST(FreeApScreenTimeText, ShowsHoursWithinTheDay) {
    // Fractions are cut off, whole days are dropped and negative times count as 0. 25509.9 becomes
    // 25509 = 7 * 3600 + 5 * 60 + 9, and 90000 is 25 hours, shown as 01:00:00.
    const std::pair<float, const char*> cases[] = {
        {0, "00:00:00"}, {25509.9f, "07:05:09"}, {90000, "01:00:00"}, {86399, "23:59:59"}, {-5, "00:00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(FreeApScreen::TimeText(seconds), text) << seconds;
}

TEST_F(FreeApScreenTest, DailyClaimWithoutVideoRaisesEnergyAndRestartsTheCountdown) {
    Adverts(false);
    Open();
    EXPECT_EQ(TextOf(std::string(CONTENT) + "Calendar/BtnClaim/Timer/Text"), Quillora::Localize("COLLECT"))
        << "a countdown of 0 offers the chest";
    EXPECT_EQ(screen->calendarRewardParent->childCount(), 7u);
    const int before = Energy();

    Tap(std::string(CONTENT) + "Calendar/BtnClaim");
    ASSERT_TRUE(PumpUntil([&] { return Energy() != before; }));
    EXPECT_EQ(Energy(), before + 1) << "day 1 of the calendar";
    EXPECT_EQ(Requests("connectRewards"), 1);
    EXPECT_NE(Last("connectRewards").find("rewardVideo=0"), std::string::npos);
    FinishAnimation();

    // The calendar came back during the animation with the countdown to the next UTC day.
    EXPECT_GT(screen->calendarTimer, 13 * 3600.f);
    EXPECT_NE(TextOf(std::string(CONTENT) + "Calendar/BtnClaim/Timer/Text"), Quillora::Localize("COLLECT"));
    Tap(std::string(CONTENT) + "Calendar/BtnClaim");
    // Gives a request that should not exist the time to be recorded before the count is read.
    Settle();
    EXPECT_EQ(Requests("connectRewards"), 1) << "a tap while the countdown runs does nothing";

    // A second claim that reaches the server the same day is refused politely.
    screen->calendarTimer = 0;
    Tap(std::string(CONTENT) + "Calendar/BtnClaim");
    Settle();
    // The screen goes by its own timer, which was just set to 0, so the request does go out; the
    // refusal comes with the reply, and energy stays as it was.
    EXPECT_EQ(Requests("connectRewards"), 2);
    EXPECT_EQ(Energy(), before + 1);
    EXPECT_TRUE(popup->PopupState());
    EXPECT_NE(popup->parts().message.Get()->text.find("already"), std::string::npos);
}

TEST_F(FreeApScreenTest, VideoClaimGivesTheAnnouncedAmountAndAClosedVideoNothing) {
    Adverts(true);
    Open();
    const int before = Energy();
    // Read before the claim, as both the popup's text and the energy gained are measured against
    // it.
    const int videoAmount = screen->calendarPayload->rewardVideo;

    // Closed early: nothing is claimed and the chest stays claimable.
    Tap(std::string(CONTENT) + "Calendar/BtnClaim");
    ASSERT_TRUE(popup->PopupState());
    EXPECT_NE(popup->parts().message.Get()->text.find(std::to_string(videoAmount)), std::string::npos);
    popup->OkayClickEvent();
    Advance(0.2);
    ASSERT_TRUE(screen->IsWaitingForVideo());
    WatchVideo(false);
    EXPECT_FALSE(screen->IsWaitingForVideo());
    EXPECT_EQ(Requests("connectRewards"), 0);
    EXPECT_EQ(Energy(), before);

    // Watched to the end: the grant is recorded, then the video amount is claimed.
    Tap(std::string(CONTENT) + "Calendar/BtnClaim");
    popup->OkayClickEvent();
    Advance(0.2);
    WatchVideo(true);
    ASSERT_TRUE(PumpUntil([&] { return Energy() != before; }));
    EXPECT_EQ(Energy(), before + videoAmount);
    // One grant for two videos: the one closed early left no record.
    EXPECT_EQ(Requests("video/static/rewards"), 1);
    EXPECT_NE(Last("connectRewards").find("rewardVideo=1"), std::string::npos);
}

TEST_F(FreeApScreenTest, PacksOpenOneVideoEachAndLockedOrOpenedPacksIgnoreTaps) {
    Adverts(true);
    Open();
    ASSERT_TRUE(Pack(2));
    EXPECT_TRUE(screen->gameObject()->Find(std::string(CONTENT) + "FreePa/Hint")) << "the hint is not a pack and stays";
    const int before = Energy();
    // Calls the view's handler itself, so the lock is tested in the handler and not just in the
    // state of the button.
    Pack(1)->OnButtonClickEvent();
    EXPECT_FALSE(screen->IsWaitingForVideo()) << "a locked pack ignores taps";

    Pack(0)->btn->onClick.Invoke();
    ASSERT_TRUE(screen->IsWaitingForVideo());
    WatchVideo(true);
    // The energy and the refreshed pack need not arrive together, and the pack may be absent while
    // the list is rebuilt, hence the null check on each poll.
    ASSERT_TRUE(PumpUntil([&] { return Energy() == before + 1 && Pack(0) && Pack(0)->itemData.opened; }));
    EXPECT_FALSE(Pack(0)->btn->gameObject()->activeSelf()) << "a collected pack shows its mark instead of the button";
    Pack(0)->OnButtonClickEvent();
    EXPECT_FALSE(screen->IsWaitingForVideo()) << "an opened pack ignores taps";
    FinishAnimation();
}

TEST_F(FreeApScreenTest, WithoutAVideoPacksAndCoinsChestSayThereIsNoneAndGiveNothing) {
    Adverts(false);
    Open();
    const int before = Energy();
    Pack(0)->OnButtonClickEvent();
    ASSERT_TRUE(popup->PopupState());
    EXPECT_EQ(popup->parts().title.Get()->text, Quillora::Localize("NO_VIDEO_ADS_TITLE"));
    popup->OkayClickEvent();
    // The first popup has to be gone by now, or the check after the next tap would pass on the
    // pack's popup.
    Advance(0.3);
    Tap(std::string(CONTENT) + "Coins/BtnOpen");
    EXPECT_TRUE(popup->PopupState());
    Settle();
    EXPECT_EQ(Energy(), before);
    // Looks for the method rather than a path, so a PUT to whichever address would be noticed.
    EXPECT_EQ(Requests("PUT"), 0);
}

TEST_F(FreeApScreenTest, CoinsChestOpensWithAVideoAndThenCountsDown) {
    Adverts(true);
    Open();
    ASSERT_TRUE(screen->isCoinsChestLoaded);
    EXPECT_EQ(TextOf(std::string(CONTENT) + "Coins/BtnOpen/Timer"), Quillora::Localize("WATCH_AD"));
    const int coins = Coins();
    Tap(std::string(CONTENT) + "Coins/BtnOpen");
    WatchVideo(true);
    ASSERT_TRUE(PumpUntil([&] { return Coins() == coins + 15; }));
    Frame();
    // 03:59:59 is 14399 seconds, just under four hours.
    EXPECT_EQ(TextOf(std::string(CONTENT) + "Coins/BtnOpen/Timer"), "03:59:59");
    Tap(std::string(CONTENT) + "Coins/BtnOpen");
    EXPECT_FALSE(screen->IsWaitingForVideo()) << "the countdown runs";
    FinishAnimation();
}

TEST_F(FreeApScreenTest, RewardDotShowsUntilTheScreenIsOpenedToday) {
    auto& prefs = Platform::Preferences::Instance();
    EXPECT_TRUE(FreeApScreen::ShowNotification()) << "fresh installation";
    Open();
    EXPECT_FALSE(FreeApScreen::ShowNotification());
    // Six hours stay within the day as long as the fixture's clock starts before 18:00. The 18
    // hours added next complete 24, which is the next day whatever the starting time.
    deviceNow += std::chrono::hours(6);
    EXPECT_FALSE(FreeApScreen::ShowNotification()) << "later the same day";
    deviceNow += std::chrono::hours(18);
    EXPECT_TRUE(FreeApScreen::ShowNotification()) << "the next calendar day";
    prefs.SetString("_open_fpa", "not a date");
    EXPECT_TRUE(FreeApScreen::ShowNotification()) << "an unreadable date counts as the earliest";
}

TEST_F(FreeApScreenTest, BannerComesWithTheScreenAndItsInstallRewardIsGivenOnce) {
    Adverts(false);
    Open();
    ASSERT_TRUE(PumpUntil([] { return Quillora::UI::CrossPromoBanner::IsLoaded(); }));
    auto* banner = Quillora::UI::CrossPromoBanner::instance.Get();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->gameObject()->Find("Content")->activeSelf()) << "shown once its icon arrived";
    EXPECT_EQ(banner->gameObject()->parent(), screen->bannerAdParent.Get());
    EXPECT_EQ(banner->incentText->text, "3");
    const int before = Energy();
    banner->OnInstallNowClickEvent();
    ASSERT_TRUE(PumpUntil([&] { return Energy() == before + 3; }));
    banner->OnInstallNowClickEvent();
    // A second reward would arrive with a delay, so the test waits before it compares.
    Settle();
    EXPECT_EQ(Energy(), before + 3) << "once";

    Quillora::BackStackManager::Instance().PopScene();
    Advance(0.5);
    Settle();
    EXPECT_FALSE(Quillora::UI::CrossPromoBanner::instance) << "the banner goes with the screen";
}

// Analytics as the screen reports them.
struct RecordedEvents : Quillora::RewardsServices {
    std::vector<std::string> events;
    // The bar is written even without a detail, which is why the opening event is looked up as
    // "free_pa|".
    void TrackContentEvent(const std::string& name, const std::string& detail) override {
        events.push_back(name + "|" + detail);
    }
};

TEST_F(FreeApScreenTest, ClosingOffersAnInterstitialWhenTheSessionAllowsIt) {
    RecordedEvents recorded;
    Quillora::RewardsServices::Install(&recorded);
    Platform::AdvertSdk::Instance().SetBehaviourOverride(Platform::AdvertSdk::Behaviour{});
    Quillora::ConfigBig::Mediation m;
    m.admob.android.appId = "app";
    m.admob.android.interstitial_top = "interstitial-top";
    Quillora::MediationManager::Instance().Init(&m);
    SettleAdverts();
    ASSERT_TRUE(Quillora::MediationManager::Instance().IsInterstitialLoaded());
    Open();
    EXPECT_NE(std::find(recorded.events.begin(), recorded.events.end(), "free_pa|"), recorded.events.end());

    struct Case {
        bool master, freepa, shown;
    };
    // Both the session's master switch and the screen's own one must be on. The case that shows an
    // advert comes last, because its panel stays open and would spoil the null check of a case
    // after it.
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        Quillora::Api::poco::Ads ads;
        ads.intertistial = c.master;
        ads.interstitials.freepa = c.freepa;
        root->UpdateSessionAdsData(ads);
        // Drops the events of earlier rounds, so that a match can come from this closing alone.
        recorded.events.clear();
        screen->OnScreenClose();
        const bool tracked = std::find(recorded.events.begin(), recorded.events.end(),
                                       "interstitial|At Free PA Screen") != recorded.events.end();
        EXPECT_EQ(tracked, c.shown) << c.master << c.freepa;
        EXPECT_EQ(Platform::AdvertPanel::Current() != nullptr, c.shown);
    }
    // The recorder lives on this test's stack, so the services must let go of it before the test
    // returns.
    Quillora::RewardsServices::Install(nullptr);
}

}  // namespace
}  // namespace QuilloraTest
