/*
 * Checks the scene filters: which camera effect or background layer each one switches, how fast it
 * fades, and that it leaves nothing behind when turned off. Most steps come from Park, which keeps
 * place and character the same so that consecutive steps differ only in their filters. A step with
 * no filters usually goes first, because a filter on a new background follows different timing
 * from one on a kept background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageTestSupport.h"
#include "platform/world/Camera.h"

using namespace StageTest;
using Quillora::GamePlay::GameSceneView;

namespace {

// Fills the step up to the filters field; the empty values before it mean no speaker, no zoom and
// no face.
StepSpec Park(std::vector<std::string> filters) { return {"place-park", {kAva}, "", false, "", std::move(filters)}; }

// A negative index counts as off, and is tested before the cast because it would otherwise become
// a huge size_t.
bool On(Stage& st, int effect) { return effect >= 0 && st.view->camera->IsEffectEnabled(static_cast<size_t>(effect)); }
}  // namespace

// Each filter goes through off, on, on again and off, so both a filter that never starts and one
// that never stops are caught.
TEST(SceneFilters, EachFilterSwitchesItsEffectsOnAndOff) {
    struct Case {
        const char* filter;
        std::function<bool(Stage&)> shown;
    };
    const std::vector<Case> cases = {
        {"black-and-white", [](Stage& s) { return On(s, s.view->cameraGrayscale); }},
        {"flashback",
         [](Stage& s) { return On(s, s.view->cameraSepiaTone) && On(s, s.view->cameraColorCorrectionCurves[0]); }},
        {"blood",
         [](Stage& s) {
             // Blood needs both its overlay and the second colour curve; either one alone does not
             // count as shown.
             return s.view->sprBlood->gameObject()->activeSelf() && On(s, s.view->cameraColorCorrectionCurves[1]);
         }},
        {"trauma", [](Stage& s) { return On(s, s.view->cameraBlurOptimized); }},
        {"blur", [](Stage& s) { return s.view->imgBackgroundBlurred->activeSelf(); }},
        {"thoughts", [](Stage& s) { return s.view->imgBackgroundBlurred->activeSelf(); }},
        {"drunk", [](Stage& s) { return s.view->imgBackgroundBlurred->activeSelf(); }},
        {"black", [](Stage& s) { return s.view->sprBackground->color == Platform::Color::Black(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        Stage st;
        // The flashback and blood checks index entries 0 and 1, so a shorter list has to stop the
        // test here.
        ASSERT_EQ(st.view->cameraColorCorrectionCurves.size(), 2u);
        st.Settle(Park({}));
        // Proves that the sign is absent beforehand, so that its appearance below is due to the
        // filter.
        EXPECT_FALSE(c.shown(st));
        st.Settle(Park({c.filter}));
        EXPECT_TRUE(c.shown(st));
        st.Settle(Park({c.filter}));  // repeated: left running
        EXPECT_TRUE(c.shown(st));
        st.Settle(Park({}));
        EXPECT_FALSE(c.shown(st));
    }
}

TEST(SceneFilters, BlurFadesInFasterOnAKeptBackground) {
    Stage st;
    // A thought on a new background fades the blurred copy in over 2 s (from t = 0.3).
    st.Apply(Park({"thoughts"}));
    st.Advance(0.3 + 1.0);
    // Halfway through the 2 s fade. One frame changes alpha by about 0.008, well within the
    // tolerance.
    EXPECT_NEAR(st.view->sprBackgroundBlurred->color.a, 0.5f, 0.03f);
    st.Advance(2.0);
    // Removes the blur but keeps the place, so the next step takes the kept-background path.
    st.Settle(Park({}));
    // On the same background: over 0.7 s.
    st.Apply(Park({"blur"}));
    st.Advance(0.3 + 0.35);
    // 0.35 s of 0.7 s is again half. One frame is worth about 0.024 here, hence the wider
    // tolerance.
    EXPECT_NEAR(st.view->sprBackgroundBlurred->color.a, 0.5f, 0.05f);
    st.Advance(0.5);
    EXPECT_FLOAT_EQ(st.view->sprBackgroundBlurred->color.a, 1.f);
}

// Blur is still listed in the second step, yet the blurred copy must end up inactive: turning
// drunk off fades it out, and the kept blur does not start it again.
TEST(SceneFilters, DrunkOffWithBlurKeptFadesTheBlurOutAndNotBackIn) {
    Stage st;
    st.Settle(Park({}));
    st.Settle(Park({"drunk", "blur"}));
    st.Advance(2.0);  // a few drunk steps
    EXPECT_TRUE(st.view->imgBackgroundBlurred->activeSelf());
    EXPECT_NEAR(st.Apply(Park({"blur"})), 0.7f, 1e-5);
    // The background has to be back at its origin after 0.5 s, before the 0.7 s returned for the
    // step are over.
    st.Advance(0.5 + 1.0 / 60);
    EXPECT_FLOAT_EQ(st.view->imgBackground->transform.localPosition.x, 0.f);
    EXPECT_FLOAT_EQ(st.view->imgBackground->transform.localPosition.y, 0.f);
    st.Advance(1.0);
    EXPECT_FALSE(st.view->imgBackgroundBlurred->activeSelf());
}

TEST(SceneFilters, TraumaShakesTheBackgroundUntilCancelled) {
    Stage st;
    st.Settle(Park({}));
    st.Apply(Park({"trauma"}));
    st.Advance(0.3 + 0.5 + 0.3);
    const auto p = st.view->imgBackground->transform.localPosition;
    // A shake may have either coordinate at zero at a given moment, so one that differs is enough.
    EXPECT_TRUE(p.x != 0 || p.y != 0);
    EXPECT_LE(std::abs(p.x), 0.12f);
    const float size = st.view->camera->effects[static_cast<size_t>(st.view->cameraBlurOptimized)].blurSize;
    EXPECT_GE(size, 0.f);
    EXPECT_LE(size, 3.f);
    EXPECT_NEAR(st.Apply(Park({})), 0.7f, 1e-5);
    st.Advance(0.7 + 1.0 / 60);
    EXPECT_FLOAT_EQ(st.view->imgBackground->transform.localPosition.x, 0.f);
    // Two more seconds would expose a shake step that was still waiting to run.
    st.Advance(2.0);
    EXPECT_FLOAT_EQ(st.view->imgBackground->transform.localPosition.x, 0.f);
}

// The filter tints the layers black instead of hiding them. The blurred layer needs the tint as
// well, or it would show the place whenever blur is on.
TEST(SceneFilters, BlackFilterDarkensBothBackgroundLayersButNotTheCharacters) {
    Stage st;
    st.Settle(Park({"black"}));
    EXPECT_EQ(st.view->sprBackground->color, Platform::Color::Black());
    EXPECT_EQ(st.view->sprBackgroundBlurred->color, Platform::Color::Black());
    EXPECT_FLOAT_EQ(st.Alpha(0), 1.f);
    st.Settle(Park({}));
    EXPECT_EQ(st.view->sprBackground->color, Platform::Color::White());
}

TEST(SceneFilters, BlurKeptAcrossANewBackgroundFadesTheNewCopyIn) {
    Stage st;
    st.Settle(Park({"blur"}));
    st.Settle({"place-cafe", {kAva}, "", false, "", {"blur"}});
    EXPECT_TRUE(st.view->imgBackgroundBlurred->activeSelf());
    // White means no tint and full opacity, so the fade-in of the new copy has also finished.
    EXPECT_EQ(st.view->sprBackgroundBlurred->color, Platform::Color::White());
}

TEST(SceneFilters, BlurredCopyIsMadeOncePerBackground) {
    Stage st;
    st.Settle(Park({}));
    auto first = st.view->sprBackgroundBlurred->sprite;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->texture->width(), 100);
    // The copy is half the size of the 200 × 1035 place picture; 517.5 is cut down to 517.
    EXPECT_EQ(first->texture->height(), 517);
    st.Settle(Park({"blur"}));
    st.Settle(Park({}));
    // Same sprite as before: switching blur on and off must not build the copy again, only a new
    // background may.
    EXPECT_EQ(st.view->sprBackgroundBlurred->sprite, first);
    st.Settle({"place-cafe", {kAva}});
    EXPECT_NE(st.view->sprBackgroundBlurred->sprite, first);
}
