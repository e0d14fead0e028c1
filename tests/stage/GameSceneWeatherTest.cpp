/*
 * Checks how weather changes between steps: an effect that ends is switched off at once, its
 * successor starts after the wait that Apply returns, and an effect present in both steps runs on.
 */
#include <gtest/gtest.h>

#include "StageTestSupport.h"
#include "platform/world/ParticleSystem.h"

using namespace StageTest;

namespace {
StepSpec Sky(bool rain, bool snow, bool fire) {
    StepSpec s{"place-park", {}};
    s.weather = {rain, snow, fire};
    return s;
}
bool Shown(const Platform::Handle<Platform::GameObject>& g) { return g && g->activeSelf(); }
}  // namespace

TEST(GameSceneWeather, RainStartsASecondAfterSnowStops) {
    Stage st;
    auto& w = *st.weather;
    ASSERT_FALSE(w.snow.empty());
    ASSERT_FALSE(w.rain.empty());
    ASSERT_TRUE(w.fire);
    st.Settle(Sky(false, true, false));
    EXPECT_TRUE(Shown(w.snowParent));
    EXPECT_FLOAT_EQ(st.Apply(Sky(true, false, false)), 1.f);
    EXPECT_FALSE(Shown(w.snowParent));
    EXPECT_FALSE(Shown(w.rainParent));
    st.Advance(0.95);
    EXPECT_FALSE(Shown(w.rainParent));
    // Completes the second of waiting, plus one frame in which the delayed start can run.
    st.Advance(0.05 + 1.0 / 60);
    EXPECT_TRUE(Shown(w.rainParent));
    // Real particles are falling.
    st.Advance(0.5);
    EXPECT_GT(w.rain.front()->particleCount(), 50);
}

TEST(GameSceneWeather, WeatherKeptBetweenStepsIsNotTouchedAndWaitsNothing) {
    Stage st;
    auto& w = *st.weather;
    st.Settle(Sky(true, false, true));
    const float t = w.rain.front()->time();
    w.StartAdding();
    w.SetWeather(ToState(Sky(true, false, true)));
    EXPECT_FLOAT_EQ(w.Anim_ApplyNewSceneView(), 0.f);
    // No frame passes between the two readings, so a different time would mean that the rain had
    // been restarted.
    EXPECT_FLOAT_EQ(w.rain.front()->time(), t);
    EXPECT_TRUE(Shown(w.rainParent) && Shown(w.fireParent));
    w.CustomInit();
    EXPECT_FALSE(Shown(w.rainParent) || Shown(w.fireParent));
}
