#include "story/AutoAdvance.h"

#include <string>

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "platform/time/Time.h"
#include "story/HistoryPanel.h"
#include "story/ReaderSettings.h"
#include "story/TextTypewriterEffect.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::AutoAdvance;
using Quillora::GamePlay::ReaderSettings;
namespace S = Steps;

class AutoAdvanceTest : public GamePlayTest {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // Frames until `done`, at most `limit` seconds; the time it took.
    template <class F>
    double Until(F done, double limit) {
        const double start = clock.Now();
        while (!done() && clock.Now() - start < limit) Frame(FRAME);
        return clock.Now() - start;
    }
    void SetUp() override {
        GamePlayTest::SetUp();
        if (!screen) return;
        screen->parts.narrative.typewriter->PrintCompleted.AddListener([this] { typed = clock.Now(); });
    }
    // Opens `step`, lets its line type out and waits for the answer; the seconds from the end
    // of the typing to the answer being sent (or to giving up after `limit`).
    double PauseAfterTyping(const S::State& step, double limit = 30.0, float speed = 1.f) {
        wrapper.loading = false;
        typed = -1;
        Open(step);
        screen->autoAdvance.SetSpeed(speed);
        Until([&] { return !screen->isTextTyping && screen->nextEnabled; }, 30.0);
        EXPECT_TRUE(screen->nextEnabled);
        Until([&] { return wrapper.loading; }, limit);
        return clock.Now() - (typed >= 0 ? typed : 0);
    }
    double typed = -1;
};

TEST_F(AutoAdvanceTest, ThePauseGrowsWithTheLineAndShrinksWithTheSpeed) {
    struct Case {
        std::string text;
        float speed;
    };
    const std::string longLine(180, 'a');
    const Case cases[] = {
        {"Go.", 1.f},    {longLine, 1.f},  {"Go.", 2.f},
        {longLine, 2.f}, {longLine, 0.5f}, {"\u00C9t\u00E9 \u00E0 Nice.", 1.f},  // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12) + " @" + std::to_string(c.speed));
        wrapper.requests.clear();
        ReaderSettings::SetAutoAdvance(true);
        const float expected = AutoAdvance::DelayFor(AutoAdvance::Characters(c.text), c.speed);
        // The tap-step's answer goes out when its pause is over (one frame's slack), not before.
        const double took = PauseAfterTyping(S::Narrative(c.text), 30.0, c.speed);
        EXPECT_NEAR(took, expected, 2 * FRAME);
        Advance(1.0);
        ASSERT_EQ(wrapper.requests.size(), 1u);
        EXPECT_FALSE(wrapper.requests[0].isInput);
    }
    EXPECT_FLOAT_EQ(AutoAdvance::DelayFor(0, 1.f), AutoAdvance::BASE_DELAY);
    EXPECT_LT(AutoAdvance::DelayFor(3, 1.f), AutoAdvance::DelayFor(180, 1.f));
    EXPECT_FLOAT_EQ(AutoAdvance::DelayFor(100, 2.f) * 2.f, AutoAdvance::DelayFor(100, 1.f));
    EXPECT_EQ(AutoAdvance::Characters("\u00C9t\u00E9"), 3u);
}

TEST_F(AutoAdvanceTest, NeverAnswersAChoiceOrAnInputAndATapSwitchesItOff) {
    ReaderSettings::SetAutoAdvance(true);
    // A choice and a typed input wait for the player however long it takes.
    for (const S::State& step : {S::Answers({"Stay", "Run"}), S::Input("Alex", "Your name?")}) {
        wrapper.requests.clear();
        PauseAfterTyping(step, 20.0);
        EXPECT_TRUE(wrapper.requests.empty());
        EXPECT_TRUE(screen->autoAdvance.Enabled());
    }
    // A plain step while the history is open waits until it closes.
    wrapper.requests.clear();
    wrapper.loading = false;
    Open(S::Narrative("Short."));
    Advance(0.5);
    screen->HistoryClickEvent();
    ASSERT_TRUE(screen->HistoryOpen());
    Advance(10.0);
    EXPECT_TRUE(wrapper.requests.empty());
    screen->historyPanel->Close();
    Until([&] { return !wrapper.requests.empty(); }, 1.0);
    EXPECT_EQ(wrapper.requests.size(), 1u) << "goes on once the history is closed";

    // A tap advances as it always did and switches auto-advance off.
    wrapper.requests.clear();
    wrapper.loading = false;
    Open(S::Narrative("A line the player taps through."));
    Until([&] { return !screen->isTextTyping && screen->nextEnabled; }, 30.0);
    TapPlayArea();
    EXPECT_FALSE(screen->autoAdvance.Enabled());
    Advance(1.5);
    ASSERT_EQ(wrapper.requests.size(), 1u) << "the tap itself advances";
    wrapper.Reply(S::Narrative("Next."));
    Advance(20.0);
    EXPECT_EQ(wrapper.requests.size(), 1u) << "nothing more goes out by itself after a tap";

    // A tap during typing only shows the whole line, and still stops auto-advance.
    ReaderSettings::SetAutoAdvance(true);
    wrapper.requests.clear();
    wrapper.loading = false;
    Open(S::Narrative(std::string(200, 'b')));
    Advance(0.8);
    ASSERT_TRUE(screen->isTextTyping);
    TapPlayArea();
    EXPECT_FALSE(screen->isTextTyping);
    Advance(20.0);
    EXPECT_TRUE(wrapper.requests.empty());
}

}  // namespace
}  // namespace QuilloraTest
