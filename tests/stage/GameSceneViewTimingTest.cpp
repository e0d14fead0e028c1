/*
 * Measures when the visible parts of a scene change happen and compares them with a table of
 * expected times. For each row the earlier steps are settled on a fresh Stage, then Watch applies
 * the next step and samples the view once per frame. The sampled times and the value returned by
 * the view are checked to within about one frame. A separate test follows the cover itself through
 * closing, opening and hiding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "StageTestSupport.h"
#include "platform/core/GameObject.h"
#include "stage/ScreenTransition.h"

using namespace StageTest;
using Quillora::GamePlay::GameSceneView;
using Quillora::GamePlay::ScreenTransition;

namespace {

// When each visible part of a scene change happened, seconds after Anim_ApplyNewSceneView.
struct Observed {
    // Seconds returned by the call that applied the step.
    float result = 0;
    // Read before any frame runs, so it tells whether the cover appears in the same call.
    bool coverAtOnce = false;
    double backgroundShown = -1;  // the background layer shows the new picture
    double charactersEnter = -1;  // the first arriving character starts to fade in
};

// Samples for 9 s because the slowest row, the pan-in, has its character enter at 8 s. Each sample
// is taken before the clock moves, so t is the time that has really passed since the step was
// applied.
Observed Watch(Stage& st, const StepSpec& next, int arrivingSlot, bool endOfChapter) {
    Observed o;
    // Must be taken before the step is applied. Sprites are compared by identity, which works
    // because Stage caches one per picture key.
    Platform::SpritePtr before = st.view->sprBackground->sprite;
    // At the end of a chapter the view is animated directly and next is not used.
    o.result = endOfChapter ? st.view->Anim_ApplyNewSceneView() : st.Apply(next);
    auto* kit = ScreenTransition::Instance.Get();
    o.coverAtOnce = kit && kit->gameObject()->activeSelf();
    const double step = 1.0 / 60;
    float lastAlpha = 1.f;
    for (double t = 0; t < 9.0; t += step) {
        if (o.backgroundShown < 0 && st.view->sprBackground->sprite != before) o.backgroundShown = t;
        // Arriving: the first frame of a fade-in from nothing (it started one frame earlier).
        const float a =
            arrivingSlot >= 0 && st.view->imgCharacter[arrivingSlot]->activeSelf() ? st.Alpha(arrivingSlot) : 0.f;
        // Accepts a small alpha only if it is rising or follows a full one. An old character
        // fading out, say 0.05 after 0.08, is falling and is ignored; 0.02 after 0 counts as an
        // arrival. The first sample is skipped because no frame has run yet.
        if (o.charactersEnter < 0 && a > 0 && a < 0.06f && (a > lastAlpha || lastAlpha > 0.99f) && t > 0)
            o.charactersEnter = t - step;
        lastAlpha = a;
        st.Advance(step);
    }
    return o;
}

// One row: the steps settled beforehand, the step being timed and what Watch should report.
struct TimingCase {
    const char* name;
    std::vector<StepSpec> before;
    StepSpec next;
    // Slot whose fade-in is watched; -1 switches that part of Watch off.
    int arrivingSlot;
    float result;
    bool cover;
    double backgroundAt;  // -1: the background does not change
    double enterAt;       // -1: nobody arrives
};

}  // namespace

TEST(GameSceneViewTiming, SceneChangesTakeTheirListedTimes) {
    const StepSpec park{"place-park", {kAva}};
    // A new background makes even a character who stays enter again: ava moves from park to cafe
    // in slot 0 and still fades in at 4 s, once the 2 s to cover and 2 s to reveal are over.
    const std::vector<TimingCase> cases = {
        {"first step of a chapter: reveal without cover", {}, park, 0, 2.3f, false, 0.3, 2.3},
        {"same background, same speaker", {park}, {"place-park", {kAva}, "ava"}, -1, 0.3f, false, -1, -1},
        {"same background, a character arrives", {park}, {"place-park", {kAva, kJun}}, 1, 0.3f, false, -1, 0.3},
        {"new background", {park}, {"place-cafe", {kAva}}, 0, 4.f, true, 2.0, 4.0},
        {"new background without a cached picture", {park}, {"missing", {kAva}}, 0, 2.f, true, 2.0, 2.0},
        {"zoom in on the speaker", {park}, {"place-park", {kAva}, "ava", true}, -1, 0.3f, false, -1, -1},
        {"zoom out: blur fades out",
         {park, {"place-park", {kAva}, "ava", true}},
         {"place-park", {kAva}, "ava"},
         -1,
         0.7f,
         false,
         -1,
         -1},
        {"pan-in background in portrait",
         {park},
         {"place-cafe", {kAva}, "", false, "", {}, {}, 2},
         0,
         8.f,
         true,
         2.0,
         8.0},
        {"all ten slots kept: nothing to wait for",
         {{"place-park",
           {{"a", 1, "p1"},
            {"b", 2, "p2"},
            {"c", 3, "p3"},
            {"d", 4, "p4"},
            {"e", 5, "p5"},
            {"f", 6, "p6"},
            {"g", 7, "p7"},
            {"h", 8, "p8"},
            {"i", 9, "p9"},
            {"j", 10, "p10"}}}},
         {"place-park",
          {{"a", 1, "p1"},
           {"b", 2, "p2"},
           {"c", 3, "p3"},
           {"d", 4, "p4"},
           {"e", 5, "p5"},
           {"f", 6, "p6"},
           {"g", 7, "p7"},
           {"h", 8, "p8"},
           {"i", 9, "p9"},
           {"j", 10, "p10"}}},
         -1,
         0.f,
         false,
         -1,
         -1},
        {"drunk turned off", {park, {"place-park", {kAva}, "", false, "", {"drunk"}}}, park, -1, 0.7f, false, -1, -1},
        {"trauma turned off", {park, {"place-park", {kAva}, "", false, "", {"trauma"}}}, park, -1, 0.7f, false, -1, -1},
        // No cover: the end panel is already up, and a cover would hide it for a moment.
        {"end of chapter: the stage goes black behind the panel", {park}, {"", {}}, -1, 2.f, false, 2.0, -1},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Stage for each row keeps pictures, previous state and the cover from leaking into
        // the next one.
        Stage st;
        for (const StepSpec& s : c.before) st.Settle(s);
        // The row's name selects this path, so renaming the row would change what it tests.
        const bool end = std::string(c.name).rfind("end of chapter", 0) == 0;
        if (end) {
            // The last step: a new step begins, the stage is cleaned, and the view animates once more.
            st.view->StartAdding();
            st.view->CleanForEndOfChapter();
        }
        Observed o = Watch(st, c.next, c.arrivingSlot, end);
        EXPECT_NEAR(o.result, c.result, 1e-4);
        EXPECT_EQ(o.coverAtOnce, c.cover);
        // Events are seen only at frame boundaries, hence one frame of tolerance; the extra 1e-6
        // absorbs rounding from adding up the steps.
        const double frame = 1.0 / 60 + 1e-6;
        if (c.backgroundAt >= 0) {
            EXPECT_NEAR(o.backgroundShown, c.backgroundAt, frame);
        } else {
            // Still -1, so the background kept its picture for all 9 s.
            EXPECT_LT(o.backgroundShown, 0);
        }
        // Rows without an arrival pass slot -1, for which Watch leaves charactersEnter at -1, so
        // there is nothing to compare.
        if (c.enterAt >= 0) {
            EXPECT_NEAR(o.charactersEnter, c.enterAt, frame);
        }
    }
}

TEST(GameSceneViewTiming, CoverIsCompleteWithinTwoSecondsAndRevealEndsHidden) {
    Stage st;
    st.Settle({"place-park", {kAva}});
    st.Apply({"place-cafe", {kAva}});
    auto* kit = ScreenTransition::Instance.Get();
    ASSERT_TRUE(kit);
    // Just short of the 2 s at which the background is swapped; the cover must already be closed
    // to hide that.
    st.Advance(1.95);
    EXPECT_TRUE(kit->IsCovered());
    // The old characters are gone behind the cover, before the new background is revealed.
    st.Advance(0.1);
    EXPECT_FALSE(st.view->imgCharacter[0]->activeSelf());
    // At 2.05 s the reveal has begun, so the stage is no longer fully covered.
    EXPECT_FALSE(kit->IsCovered());
    // Brings the total to 4.05 s, just past the 4 s a new background takes.
    st.Advance(2.0);
    EXPECT_FALSE(kit->gameObject()->activeSelf());
}
