/*
 * Checks when the rating prompt shows itself, using a device clock that the tests move by hand.
 * The stored preferences carry the schedule from one opening of the home screen to the next, so
 * the order of the openings within a test matters. A helper plays one opening: it moves the clock,
 * asks the prompt, notes whether it showed and closes it with "Later".
 */
#include "rewards/RateUs.h"

#include "app/AppTestSupport.h"
#include "app/LocalizationManager.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "rewards/DeviceDate.h"
#include "shell/AppShell.h"

namespace QuilloraTest {
namespace {

using Quillora::UI::RateUs;

class RateUsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Quillora::AppShellOptions o;
        o.configJSON = R"({"gameApi":"http://127.0.0.1:9","domain":"quillora","appName":"Quillora"})";
        o.pushPlaceholder = false;
        auto built = Quillora::AppShell::Build(*scene, o);
        ASSERT_TRUE(built.ok) << built.error;
        // A fixed start keeps the day counts independent of the date on which the tests run.
        now = std::chrono::system_clock::from_time_t(1'760'000'000);
        // The clock reads `now` at each call, so changing the field is enough to move the device's
        // date. It refers to this fixture, which is why TearDown takes it out again.
        Quillora::Helpers::DeviceDate::SetClockForTests([this] { return now; });
        Quillora::Localization::LocalizationManager::Instance().LoadDictionary();
        prompt = RateUs::Create(built.canvas);
        ASSERT_TRUE(prompt);
        Frame();
    }
    void TearDown() override {
        Quillora::Helpers::DeviceDate::SetClockForTests(nullptr);
        AppTest::TearDown();
    }
    // The home screen opens `days` after the previous opening; true when the prompt showed.
    bool HomeOpensAfter(double days) {
        // Fractions of a day work because the product is cut to whole seconds: 0.5 days is 43200
        // seconds.
        now += std::chrono::seconds(static_cast<long>(days * 86400));
        prompt->ShowRateUsOnDayBasis();
        const bool shown = prompt->PopupState();
        // Pressed even when nothing was shown, so each opening starts with the prompt closed.
        prompt->OnLaterClickEvent();
        return shown;
    }
    Platform::Preferences& prefs() { return Platform::Preferences::Instance(); }

    std::chrono::system_clock::time_point now;
    RateUs* prompt = nullptr;
};

TEST_F(RateUsTest, ScheduleGrowsThenAsksAtEveryOpening) {
    struct Step {
        double after;  // days since the previous home-screen opening
        bool shown;
        int next;  // "next_rate_show_at" afterwards
    };
    // Days count from the last showing. After the one at day 1.1, 6.9 days are too few although
    // 8.0 have passed since the first launch; 0.2 more make 7.1 and it shows. The limit itself is
    // enough: 14 shows at exactly 14, and 29 + 1 at exactly 30.
    const Step steps[] = {
        {0, false, 1},    // first launch: only the date is stored
        {0.5, false, 1},  // not a day yet
        {0.6, true, 7},   // 1.1 days after the first launch
        {6.9, false, 7}, {0.2, true, 14}, {14, true, 30},
        {29, false, 30}, {1, true, 0},    {0, true, 0},  // from now on at every opening
        {0, true, 0},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        EXPECT_EQ(HomeOpensAfter(s.after), s.shown);
        // The default -1 tells a missing entry from the stored 0 that ends the schedule.
        EXPECT_EQ(prefs().GetInt(RateUs::NEXT_SHOW_AT, -1), s.next);
    }
    EXPECT_EQ(prefs().GetInt(RateUs::IS_RATED_PLAYER_PREFS_KEY, 0), 0) << "\"Later\" does not stop the schedule";
}

TEST_F(RateUsTest, RatingOrRefusingStopsItForGoodButTheScheduleStillMovesOn) {
    for (const bool rate : {true, false}) {
        SCOPED_TRACE(rate ? "rate" : "cancel");
        // Clears the rating mark and the schedule of the first pass, so the second starts again
        // like a first launch.
        prefs().DeleteAll();
        HomeOpensAfter(0);
        // 30 hours are 1.25 days, past the first limit of 1. The helper is not used here because
        // it would press "Later" before the button under test.
        now += std::chrono::hours(30);
        prompt->ShowRateUsOnDayBasis();
        ASSERT_TRUE(prompt->PopupState());
        if (rate) prompt->OnRateClickEvent();
        else prompt->OnCancelClickEvent();
        EXPECT_FALSE(prompt->PopupState());
        EXPECT_EQ(prefs().GetInt(RateUs::IS_RATED_PLAYER_PREFS_KEY, 0), 1);
        EXPECT_FALSE(HomeOpensAfter(8)) << "never again";
        EXPECT_EQ(prefs().GetInt(RateUs::NEXT_SHOW_AT, -1), 14) << "due but not shown: moved on all the same";
        prompt->ShowRateUs(true);
        EXPECT_TRUE(prompt->PopupState()) << "a forced showing still works";
        prompt->OnLaterClickEvent();
    }
}

TEST_F(RateUsTest, UnreadableDateCountsAsNowAndTextsNameTheApp) {
    HomeOpensAfter(0);
    prefs().SetString(RateUs::LAST_SHOWN_AT, "yesterday-ish");
    // 400 days would be far past the stored limit of 1, so staying hidden shows that the
    // unreadable date was not taken as an old one.
    EXPECT_FALSE(HomeOpensAfter(400)) << "postponed";
    EXPECT_EQ(prompt->titleText->text, "Rate Quillora");
    auto* second = RateUs::Create(scene->Find(Quillora::AppShell::CANVAS_NAME));
    (void)second;
    // The second copy is gone after this frame, so its pointer must not be used from here on.
    Frame();
    EXPECT_EQ(RateUs::SharedInstance(), prompt) << "a later copy destroys itself";
}

}  // namespace
}  // namespace QuilloraTest
