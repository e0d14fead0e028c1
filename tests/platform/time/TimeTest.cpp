/*
 * Checks how Time turns clock readings into per-frame values, and that VirtualClock ignores
 * requests to go back. In the frame test the clock advance and the time scale are set before
 * BeginFrame, which applies both to the frame it opens.
 */
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include "platform/time/VirtualClock.h"

using namespace Platform;

namespace {

class TimeTest : public ::testing::Test {
protected:
    // Time is static state shared by the whole process, so it is cleared on both sides of each
    // test.
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, FrameDeltasAreClampedAndScaledButRealTimeIsNot) {
    // Starting at 100 shows that times count from the first frame and not from the clock's zero.
    VirtualClock clock(100);
    struct Step {
        double advance;
        float scale;
        float delta;
        float unscaled;
        double time;
        double real;
    };
    // Game time sums the clamped, scaled deltas: 0.1 + 0.05 + 0.025 + 0 = 0.175, while real time
    // reaches 0.4.
    const Step steps[] = {
        {0, 1, 0, 0, 0, 0},                // first frame: no delta
        {0.25, 1, 0.1f, 0.1f, 0.1, 0.25},  // a stall is clamped
        {0.05, 1, 0.05f, 0.05f, 0.15, 0.3},
        {0.05, 0.5f, 0.025f, 0.05f, 0.175, 0.35},
        {0.05, 0, 0, 0.05f, 0.175, 0.4},  // paused game time
    };
    long long frame = 0;
    for (const auto& s : steps) {
        clock.Advance(s.advance);
        Time::SetTimeScale(s.scale);
        Time::BeginFrame(clock.Now());
        ++frame;
        EXPECT_NEAR(Time::deltaTime(), s.delta, 1e-6) << "frame " << frame;
        EXPECT_NEAR(Time::unscaledDeltaTime(), s.unscaled, 1e-6) << "frame " << frame;
        EXPECT_NEAR(Time::time(), s.time, 1e-9) << "frame " << frame;
        EXPECT_NEAR(Time::realtimeSinceStartup(), s.real, 1e-9) << "frame " << frame;
        EXPECT_EQ(Time::frameCount(), frame);
    }
}

TEST_F(TimeTest, VirtualClockNeverRunsBackwards) {
    VirtualClock clock;
    clock.Advance(2);
    clock.Advance(-1);
    clock.Set(1);
    EXPECT_EQ(clock.Now(), 2);
    clock.Set(3.5);
    EXPECT_EQ(clock.Now(), 3.5);
    EXPECT_TRUE(clock.IsVirtual());
}

}  // namespace
