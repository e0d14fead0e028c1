/*
 * Checks which analytics events reach the event sink when the game reports content views and taps
 * on promoted games. The tests call AnalyticsManager, flush the sink and compare the JSON read
 * back with expected events built by the fixture's helpers. The manager, the sink and the game
 * analytics service are process-wide instances, so the fixture resets what one test could leave
 * for the next.
 */
#include "app/AppTestSupport.h"
#include "platform/sdk/EventSink.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "telemetry/AnalyticsManager.h"

namespace QuilloraTest {
namespace {

using nlohmann::json;
using Quillora::AnalyticsManager;
using Quillora::CrossPromoEvents;

class AnalyticsManagerTest : public AppTest {
protected:
    void SetUp() override {
        // Resetting the service undoes a start made by an earlier test; the test that never calls
        // Init depends on this.
        AppTest::SetUp();
        Platform::GameAnalyticsSdk::Instance().Reset();
    }
    void TearDown() override {
        Platform::EventSink::Instance().Flush();
        // The sink outlives the test, so the 400-byte limit of the rotation test must not stay in
        // force.
        Platform::EventSink::Instance().SetMaxFileBytes(0);
        Platform::GameAnalyticsSdk::Instance().Reset();
        AppTest::TearDown();
    }
    static json ContentView(const std::string& name, const std::string& description) {
        // Each inner pair starts with a string, which makes nlohmann build an object rather than
        // an array; key order does not matter in comparisons.
        return {{"service", "social-network"},
                {"kind", "app_event"},
                {"name", "fb_mobile_content_view"},
                {"value", 1.0},
                {"params", {{"fb_content_type", name}, {"fb_description", description}}}};
    }
    static json Design(const std::string& id) {
        return {{"service", "game-analytics"}, {"kind", "design"}, {"event_id", id}};
    }
    static std::vector<json> Written() {
        // Events may still be waiting in the sink, so they are flushed before the file is read.
        Platform::EventSink::Instance().Flush();
        return Platform::EventSink::ReadCurrent();
    }
};

// A short play as the screens report it: a chapter started, a rewarded video watched at its
// end, the calendar chest claimed with a video, a promoted game tapped.
TEST_F(AnalyticsManagerTest, TheSinkReceivesExactlyTheEventsOfAShortPlay) {
    auto& analytics = AnalyticsManager::Instance();
    analytics.Init();
    analytics.TrackContentEvent("chapter_start", "");
    analytics.TrackContentEvent("rewardVideo_start", "At End of Chapter");
    analytics.TrackContentEvent("rewardVideo_completed", "At End of Chapter");
    analytics.TrackContentEvent("open_calendar_reward_chest", "[\"rewardVideo\":true]");
    analytics.TrackCrossPromoEvent(CrossPromoEvents::CrossPromoClicked, "market://details?id=org.quillora.tides");
    // Order counts. Init gives the session start, then each call gives a content view followed by
    // a design event. The design id is the name alone when the description is empty, otherwise
    // name:description. A promoted game keeps its full link in the content view but is shortened
    // to "tides" in the design id.
    const std::vector<json> expected = {
        {{"service", "game-analytics"}, {"kind", "session_start"}},
        ContentView("chapter_start", ""),
        Design("chapter_start"),
        ContentView("rewardVideo_start", "At End of Chapter"),
        Design("rewardVideo_start:At End of Chapter"),
        ContentView("rewardVideo_completed", "At End of Chapter"),
        Design("rewardVideo_completed:At End of Chapter"),
        ContentView("open_calendar_reward_chest", "[\"rewardVideo\":true]"),
        Design("open_calendar_reward_chest:[\"rewardVideo\":true]"),
        ContentView("CrossPromoClicked", "market://details?id=org.quillora.tides"),
        Design("CrossPromoClicked:tides"),
    };
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(Platform::EventSink::CurrentFile(), dir / "analytics" / "events.jsonl");
}

// Without Init, one call leaves just the content view: no session start and no design event.
TEST_F(AnalyticsManagerTest, DesignEventsWaitForTheServiceToStart) {
    AnalyticsManager::Instance().TrackContentEvent("free_pa", "");
    EXPECT_EQ(Written(), std::vector<json>{ContentView("free_pa", "")}) << "the social network needs no start";
}

TEST_F(AnalyticsManagerTest, FullFilesAreRotatedAndTheOldestDropped) {
    AnalyticsManager::Instance().Init();
    Platform::EventSink::Instance().SetMaxFileBytes(400);
    // Each call writes two events, so 40 calls make 80, enough to fill the current file and all
    // the old ones at this limit.
    for (int i = 0; i < 40; ++i)
        AnalyticsManager::Instance().TrackContentEvent("buy_dressup_item_" + std::to_string(i), "");
    auto events = Written();
    // Must stop the test here, as back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), Design("buy_dressup_item_39")) << "the newest event is in the current file";
    EXPECT_LE(std::filesystem::file_size(Platform::EventSink::CurrentFile()), 400u);
    const auto folder = dir / "analytics";
    // Old files are numbered from 1 to MAX_OLD_FILES; the next number must not exist, which shows
    // that the oldest were dropped.
    for (int n = 1; n <= Platform::EventSink::MAX_OLD_FILES; ++n)
        EXPECT_TRUE(std::filesystem::exists(folder / ("events." + std::to_string(n) + ".jsonl"))) << n;
    EXPECT_FALSE(std::filesystem::exists(
        folder / ("events." + std::to_string(Platform::EventSink::MAX_OLD_FILES + 1) + ".jsonl")));
}

TEST(AnalyticsNames, DesignEventNamesAndProductSuffixes) {
    EXPECT_EQ(AnalyticsManager::DesignEventName("picture_unlocked", ""), "picture_unlocked");
    EXPECT_EQ(AnalyticsManager::DesignEventName("end_of_chapter", "End Of Chapter {3}"),
              "end_of_chapter:End Of Chapter {3}");
    // The suffix is what follows the last dot; a name without a dot comes back whole.
    EXPECT_EQ(AnalyticsManager::ProductSuffix("market://details?id=com.example.tides"), "tides");
    EXPECT_EQ(AnalyticsManager::ProductSuffix("tides"), "tides");
}

}  // namespace
}  // namespace QuilloraTest
