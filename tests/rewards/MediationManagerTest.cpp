/*
 * Tests the manager that loads and shows adverts, against an SDK whose answers are set by the
 * tests. The SDK answers on its own thread and its callbacks wait in the main thread's queue until
 * a frame runs them, so tests alternate between WaitIdle and Frame, which Settle does for them.
 * The manager is a singleton that initialises once; a test that needs several runs clears
 * IsInitialized and resets the SDK in between. LoadHistory shows which units were asked for, and
 * in what order.
 */
#include "rewards/MediationManager.h"

#include <cstdlib>
#include <thread>

#include "app/AppTestSupport.h"
#include "app/InfoPanel.h"
#include "platform/http/HttpClient.h"
#include "platform/sdk/AdvertPanel.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/sdk/RewardedVideoAd.h"
#include "platform/storage/Preferences.h"
#include "shell/AppShell.h"

#include <httplib.h>

namespace QuilloraTest {
namespace {

using Platform::AdvertSdk;
using Quillora::MediationManager;
using Quillora::PlacementPriority;

// Interstitial ids are the rewarded ones with "in-" in front, so the two kinds cannot be confused
// in the history. An empty id stays empty, except for top, which becomes "in-".
Quillora::ConfigBig::Mediation Units(std::string top, std::string medium, std::string plain, std::string low) {
    Quillora::ConfigBig::Mediation m;
    auto& a = m.admob.android;
    a.appId = "app-1";
    a.rewardVideo_top = top;
    a.rewardVideo_medium = medium;
    a.rewardVideo = plain;
    a.rewardVideo_low = low;
    a.interstitial_top = "in-" + top;
    a.interstitial_medium = medium.empty() ? "" : "in-" + medium;
    a.interstitial = plain.empty() ? "" : "in-" + plain;
    a.interstitial_low = low.empty() ? "" : "in-" + low;
    return m;
}

// The real interface (for the loading panels and the developer panel) and a fresh SDK.
class MediationTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Quillora::AppShellOptions o;
        o.configJSON = R"({"gameApi":"http://127.0.0.1:9","domain":"quillora","devMode":true})";
        o.pushPlaceholder = false;
        auto built = Quillora::AppShell::Build(*scene, o);
        ASSERT_TRUE(built.ok) << built.error;
        Frame();
        // Building the shell may already have used the SDK, so the reset comes after it and each
        // test starts with a fresh history.
        AdvertSdk::Instance().Reset();
        root = Quillora::GameManager::Instance.Get();
    }
    void TearDown() override {
        AdvertSdk::Instance().Reset();
        AppTest::TearDown();
    }
    // Lets the SDK's thread answer, then runs what it handed to the main thread.
    void Settle() {
        // A failed load moves on only when its callback runs in a frame, and the next unit then
        // needs the SDK's thread again. A chain of four units thus takes several rounds, and ten
        // leave room to spare.
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(AdvertSdk::Instance().WaitIdle());
            Frame();
        }
    }
    // Lists the units that were asked for in order, including those that failed to load.
    std::vector<std::string> Loaded(const char* kind) {
        std::vector<std::string> out;
        for (const auto& r : AdvertSdk::Instance().LoadHistory())
            if (r.kind == kind) out.push_back(r.unitId);
        return out;
    }
    // Replaces the whole override, so units from an earlier call do not remain on the failing
    // list.
    void FailUnits(std::set<std::string> units, AdvertSdk::Fill fill = AdvertSdk::Fill::Fill) {
        AdvertSdk::Behaviour b;
        b.fill = fill;
        b.failingUnits = std::move(units);
        AdvertSdk::Instance().SetBehaviourOverride(b);
    }
    // SetUp switches devMode on, and with it the manager asks for the SDK's test units instead of
    // the configured ones. A test about the chain has to call this before it loads.
    void UseProductionUnits() { Quillora::Config::SetOverride("devMode", "false"); }

    Quillora::GameManager* root = nullptr;
};

TEST_F(MediationTest, RewardedLoadsWalkTheFallbackChain) {
    UseProductionUnits();
    struct Case {
        const char* name;
        Quillora::ConfigBig::Mediation units;
        std::set<std::string> failing;
        std::vector<std::string> loads;
        bool available;
    };
    // A step without an id is passed over, but the first request goes out even if top is empty.
    // With just the low unit the history is therefore the empty id and then "l", with no entry for
    // medium or plain.
    const Case cases[] = {
        {"top fills", Units("t", "m", "p", "l"), {}, {"t"}, true},
        {"all fail: top, medium, plain, low, stop",
         Units("t", "m", "p", "l"),
         {"t", "m", "p", "l"},
         {"t", "m", "p", "l"},
         false},
        {"empty ids are skipped", Units("t", "", "p", ""), {"t"}, {"t", "p"}, true},
        {"only the low unit: straight there", Units("", "", "", "l"), {}, {"", "l"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertSdk::Instance().Reset();
        FailUnits(c.failing);
        auto& m = MediationManager::Instance();
        // The manager outlives each case and Init does its work once, so without clearing this
        // flag the later cases would run on the units of the first.
        m.IsInitialized = false;
        m.mediationData.reset();
        m.Init(&c.units);
        Settle();
        // Init loads an interstitial on its own; from here on the history holds what the request
        // below causes.
        AdvertSdk::Instance().ClearLoadHistory();
        m.RequestRewardedVideoLoad();
        Settle();
        EXPECT_EQ(Loaded("rewarded"), c.loads);
        EXPECT_EQ(m.IsRewardedVideoAvailable(), c.available);
        if (c.available) {
            // Whichever unit filled, the manager is back at the top of the chain for its next
            // request. In the third case "t" failed and "p" filled, yet the placement is High.
            EXPECT_EQ(m.currentRewardPlacement, PlacementPriority::High);
        }
        // A loaded video is kept: asking again loads nothing.
        AdvertSdk::Instance().ClearLoadHistory();
        if (c.available) {
            m.RequestRewardedVideoLoad("t");
            Settle();
            EXPECT_TRUE(Loaded("rewarded").empty());
        }
    }
}

TEST_F(MediationTest, NoFillAndErrorsFromTheSettingLeaveNoVideo) {
    UseProductionUnits();
    auto units = Units("t", "m", "p", "l");
    struct Case {
        const char* env;
        const char* pref;
    };
    // The environment goes before the preference: in the second case "error" wins over "fill".
    // Either one works alone, as the other two cases show.
    const Case cases[] = {{nullptr, "nofill"}, {"error", "fill"}, {"nofill", nullptr}};
    for (const Case& c : cases) {
        AdvertSdk::Instance().Reset();
        if (c.env) ::setenv(AdvertSdk::ENV_FILL, c.env, 1);
        else ::unsetenv(AdvertSdk::ENV_FILL);
        if (c.pref) Platform::Preferences::Instance().SetString(AdvertSdk::PREF_FILL, c.pref);
        else Platform::Preferences::Instance().DeleteKey(AdvertSdk::PREF_FILL);
        auto& m = MediationManager::Instance();
        m.IsInitialized = false;
        m.Init(&units);
        m.RequestRewardedVideoLoad();
        Settle();
        EXPECT_FALSE(m.IsRewardedVideoAvailable());
        EXPECT_FALSE(m.ShowRewardedVideo());
        // No fill is treated like an error: each of the four units is tried before the chain
        // stops.
        EXPECT_EQ(Loaded("rewarded").size(), 4u);
    }
    ::unsetenv(AdvertSdk::ENV_FILL);
    // The last case left the environment at "nofill", and the SDK's Reset does not touch such
    // settings. Without this clean-up the chain below could not end with a video.
    Platform::Preferences::Instance().DeleteKey(AdvertSdk::PREF_FILL);
    // The failing-units setting alone sends the chain one step down.
    AdvertSdk::Instance().Reset();
    // The list is split at commas and the blank is ignored: "m" has to fail as well for the chain
    // to reach "p".
    Platform::Preferences::Instance().SetString(AdvertSdk::PREF_FAIL_UNITS, "t, m");
    auto& m = MediationManager::Instance();
    m.IsInitialized = false;
    m.Init(&units);
    m.RequestRewardedVideoLoad();
    Settle();
    EXPECT_EQ(Loaded("rewarded"), (std::vector<std::string>{"t", "m", "p"}));
    EXPECT_TRUE(m.IsRewardedVideoAvailable());
}

TEST_F(MediationTest, DeveloperModeLoadsTheTestUnitsOnly) {
    auto units = Units("t", "m", "p", "l");
    auto& m = MediationManager::Instance();
    m.Init(&units);
    m.RequestRewardedVideoLoad();
    Settle();
    // A single load means that the test unit filled at once and the chain was not walked.
    EXPECT_EQ(Loaded("rewarded"), std::vector<std::string>{AdvertSdk::TEST_REWARDED_UNIT});
    EXPECT_EQ(Loaded("interstitial"), std::vector<std::string>{AdvertSdk::TEST_INTERSTITIAL_UNIT});
    for (const auto& r : AdvertSdk::Instance().LoadHistory()) EXPECT_EQ(r.npa, "0");
    EXPECT_EQ(AdvertSdk::Instance().AppId(), "app-1");
}

TEST_F(MediationTest, RewardedEventsComeFromTheSdkThreadAndReachSubscribersOnTheMainThread) {
    auto units = Units("t", "m", "p", "l");
    auto& m = MediationManager::Instance();
    m.Init(&units);
    m.RequestRewardedVideoLoad();
    Settle();
    ASSERT_TRUE(m.IsRewardedVideoAvailable());

    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    m.OnRewardedVideoWatchedCompletely.Subscribe([&] {
        events.push_back("watched");
        threads.push_back(std::this_thread::get_id());
    });
    m.OnRewardedVideoClosed.Subscribe([&] {
        events.push_back("closed");
        threads.push_back(std::this_thread::get_id());
    });
    ASSERT_TRUE(m.ShowRewardedVideo());
    auto* panel = Platform::AdvertPanel::Current();
    ASSERT_NE(panel, nullptr);
    // Showing a video uses it up; a new one becomes available after the events further down.
    EXPECT_FALSE(m.IsRewardedVideoAvailable());

    // The root drains its queue before the advert's canvas updates, so the frame that ends
    // the countdown cannot also run what the SDK reports about it.
    while (!panel->CountdownDone()) Frame();
    ASSERT_TRUE(AdvertSdk::Instance().WaitIdle());
    // Reported by the SDK, but not yet run: only the main thread's queue runs it.
    EXPECT_TRUE(events.empty());
    EXPECT_GT(Quillora::GameManager::ExecuteOnMainThread().Pending(), 0u);
    // This frame drains the queue, and the subscriber runs now.
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"watched"});

    panel->Close();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"watched", "closed"}));
    for (auto id : threads) EXPECT_EQ(id, mainThread);
    // Without a separate SDK thread the comparison above would prove nothing.
    EXPECT_NE(AdvertSdk::Instance().SdkThreadId(), mainThread);
    // After each event a new video is asked for and is ready again.
    EXPECT_TRUE(m.IsRewardedVideoAvailable());
}

TEST_F(MediationTest, InterstitialsObeyTheSessionSwitchAndHideTheLoadingPanelOnTheMainThread) {
    auto units = Units("t", "m", "p", "l");
    auto& m = MediationManager::Instance();
    m.Init(&units);
    Settle();
    ASSERT_TRUE(m.IsInterstitialLoaded());
    auto* loadingPanel = root->interstitialLoadingPanel.Get();
    ASSERT_NE(loadingPanel, nullptr);

    // The session's master switch overrules the one for gameplay: with the first off nothing is
    // shown, although the second is on. Changes to ads take effect when UpdateSessionAdsData is
    // called again.
    Quillora::Api::poco::Ads ads;
    ads.intertistial = false;
    ads.interstitials.gameplay = true;
    root->UpdateSessionAdsData(ads);
    EXPECT_FALSE(m.ShowInterstitial());
    EXPECT_EQ(Platform::AdvertPanel::Current(), nullptr);

    ads.intertistial = true;
    root->UpdateSessionAdsData(ads);
    ASSERT_TRUE(m.ShowInterstitial());
    EXPECT_TRUE(loadingPanel->activeSelf());
    auto* panel = Platform::AdvertPanel::Current();
    ASSERT_NE(panel, nullptr);
    // By now the SDK has reported the opening, so a panel that is still visible is waiting for the
    // queue and not for the SDK.
    ASSERT_TRUE(AdvertSdk::Instance().WaitIdle());
    EXPECT_TRUE(loadingPanel->activeSelf()) << "the opening callback must wait for the main thread";
    Frame();
    EXPECT_FALSE(loadingPanel->activeSelf());

    // An interstitial can be closed once its countdown ran out; then the next one loads.
    panel->Close();
    // Closing during the countdown has no effect, so the panel is still there.
    EXPECT_NE(Platform::AdvertPanel::Current(), nullptr);
    Advance(AdvertSdk::Behaviour{}.interstitialSeconds + 0.1);
    Platform::AdvertPanel::Current()->Close();
    EXPECT_EQ(Platform::AdvertPanel::Current(), nullptr);
    Settle();
    EXPECT_TRUE(m.IsInterstitialLoaded());
    // One load came from Init and one followed the closing.
    EXPECT_EQ(Loaded("interstitial").size(), 2u);
}

TEST_F(MediationTest, MissingMediationDataIsReportedOnceAndLeavesAdvertsOff) {
    auto& m = MediationManager::Instance();
    m.Init(nullptr);
    ASSERT_TRUE(Quillora::UI::InfoPanel::instance);
    EXPECT_NE(Quillora::UI::InfoPanel::instance->text.find(MediationManager::NO_DATA_MESSAGE), std::string::npos);
    auto units = Units("t", "m", "p", "l");
    m.Init(&units);  // once only, even after a failure
    m.RequestRewardedVideoLoad();
    Settle();
    // The second Init brought valid units but was ignored, so neither kind of advert was
    // requested.
    EXPECT_TRUE(AdvertSdk::Instance().LoadHistory().empty());
    EXPECT_FALSE(m.IsRewardedVideoAvailable());
    EXPECT_FALSE(m.ShowInterstitial());
}

}  // namespace
}  // namespace QuilloraTest

namespace QuilloraTest {
namespace {

// Work handed to the main thread by the HTTP worker, by the advert SDK's thread and by the
// game itself runs in the order it was handed over, in one queue.
TEST_F(MediationTest, CompletionsFromHttpAndTheAdvertSdkRunInPostingOrder) {
    UseProductionUnits();
    FailUnits({"t"});  // the top unit's load fails, and the manager moves down its chain
    auto units = Units("t", "m", "p", "l");
    auto& m = MediationManager::Instance();
    m.Init(&units);
    // Runs the callbacks that Init caused. Left in the queue, they would be counted by
    // waitForPosts and upset the numbers below.
    Settle();

    httplib::Server http;
    http.Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    http.set_keep_alive_max_count(1);  // so that stopping does not wait for an idle connection
    const int port = http.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
    std::thread serving([&] { http.listen_after_bind(); });

    auto& queue = Quillora::GameManager::ExecuteOnMainThread();
    auto waitForPosts = [&](size_t n) {
        // Polls for about five seconds at most, and runs no frame meanwhile: the posts must pile
        // up so that a single frame can show their order.
        for (int i = 0; i < 5000 && queue.Pending() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return queue.Pending() >= n;
    };
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("game"); });
    Platform::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/x";
    Platform::HttpClient::Instance().Send(request, [&](const Platform::HttpResponse&) { ran.push_back("http"); });
    // The HTTP completion has to be in the queue before the advert is requested; otherwise the two
    // threads would race and the order would be left to chance.
    ASSERT_TRUE(waitForPosts(2));
    m.RequestRewardedVideoLoad();  // the SDK reports the failure from its own thread
    ASSERT_TRUE(AdvertSdk::Instance().WaitIdle());
    ASSERT_TRUE(waitForPosts(3));
    // Runs after the SDK's callback only if the queue keeps posting order.
    queue.Post([&] {
        ran.push_back(m.currentRewardPlacement != PlacementPriority::High ? "after the advert" : "before the advert");
    });
    // The failure of "t" has been posted but not run, so the manager has not moved down yet. In
    // the frame below its callback runs first and lowers the placement, and the last post then
    // sees "after the advert".
    EXPECT_EQ(m.currentRewardPlacement, PlacementPriority::High);

    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"game", "http", "after the advert"}));
    // Stopping ends the blocking listen call; joining before that would wait forever.
    http.stop();
    serving.join();
}

}  // namespace
}  // namespace QuilloraTest
