/*
 * Drives the stage view through short scripted steps and checks where pictures, characters and
 * animations end up. Apart from the plain state test, each test builds its own Stage, a headless
 * engine on a virtual clock, and reads the view's fields directly. Apply only starts a step's
 * animations, so a following Advance can stop in the middle of a fade; Settle also waits the
 * returned time plus 1.5 s, for checks on the final picture. A character keeps one slot index
 * across imgCharacter, spRenderer, animCharacter, baseScale and baseLocCharacter, and slots follow
 * the order of the step's character list.
 */
#include <gtest/gtest.h>

#include <string>

#include "StageTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/world/SkeletonAnimation.h"
#include "stage/GameSceneViewState.h"

using namespace StageTest;
using Platform::GameObject;
using Platform::SkeletonAnimation;
using Quillora::GamePlay::GameSceneView;
using Quillora::GamePlay::GameSceneViewState;

namespace {

// Returns the first living child whose name contains "_fade", or null. The IsAlive check keeps a
// removed copy that is still listed from counting. The pointer is borrowed from the parent.
GameObject* FindFadeCopy(GameObject* parent) {
    for (const auto& c : parent->children())
        if (c->IsAlive() && c->name().find("_fade") != std::string::npos) return c.get();
    return nullptr;
}
}  // namespace

// Works on index 1 rather than 0, so a copy or reset that handled just the first array element
// would fail.
TEST(GameSceneViewState, CopyToCopiesEveryArrayElementAndResetClears) {
    GameSceneViewState a, b;
    a.numberOfCharacters = 2;
    a.chName[1] = "ava";
    a.chNpcId[1] = 7;
    a.isAnim[1] = true;
    a.filterDrunk = true;
    a.zoomed = 1;
    a.CopyTo(b);
    // Changing the source after the copy shows that b has its own array and does not share a's.
    a.chName[1] = "changed";
    EXPECT_EQ(b.chName[1], "ava");
    EXPECT_EQ(b.chNpcId[1], 7);
    EXPECT_TRUE(b.isAnim[1] && b.filterDrunk);
    b.Reset();
    // "None" is -1 for both the zoomed slot and the NPC id, because 0 is a valid slot index.
    EXPECT_EQ(b.zoomed, -1);
    EXPECT_EQ(b.chNpcId[1], -1);
    EXPECT_FALSE(b.isAnim[1] || b.filterDrunk);
}

// Calls the setters without applying a step, so currState alone is checked and the clock does not
// move.
TEST(GameSceneView, SettersDescribeTheNextPicture) {
    Stage st;
    GameSceneView& v = *st.view;
    v.StartAdding();
    v.AddCharacterImage("ava", 1, st.Picture("char-ava"));
    v.AddCharacterImage("ava again", 1, st.Picture("char-jun"));  // same npc_id: one slot
    v.AddCharacterAnimation("mira", 3, "mira");
    // The two adds with id 1 share slot 0, so mira lands in slot 1 and the count is 2, not 3.
    EXPECT_EQ(v.currState.numberOfCharacters, 2);
    EXPECT_EQ(v.currState.chName[1], "mira");
    EXPECT_TRUE(v.currState.isAnim[1]);

    // An unknown name leaves zoomed at -1 but still turns the blur filter on.
    v.SetZoomInCharacter("nobody");
    EXPECT_EQ(v.currState.zoomed, -1);
    EXPECT_TRUE(v.currState.filterBlur);
    v.SetZoomInCharacter("mira");
    EXPECT_EQ(v.currState.zoomed, 1);

    // Focus is set before hiding so the checks below can show that hiding a character drops the
    // focus on it as well as its name.
    v.SetFocusOn("ava");
    v.SetHideCharacter("ava");
    EXPECT_EQ(v.currState.chFocus, "");
    EXPECT_EQ(v.currState.chName[0], "");

    v.SetBackground(st.Picture("place-park"));
    v.SetBackground(nullptr);  // a missing picture keeps what was set
    // Picture caches sprites by key, so asking again for "place-park" gives the very sprite that
    // was set.
    EXPECT_EQ(v.currState.spBackground, st.Picture("place-park"));

    // zoomed was 1 (mira) until here; it has to fall back to -1 because that slot no longer holds
    // anyone.
    v.ForceNoCharacters();
    EXPECT_EQ(v.currState.zoomed, -1);
    EXPECT_EQ(v.currState.chName[1], "");
}

TEST(GameSceneView, ArrivingStillCharacterIsScaledToItsPictureAndFadesIn) {
    Stage st;
    st.Apply({"place-park", {kAva}});
    // On a first step characters start to appear at 2.3 s, so this stops half a second into the
    // fade-in.
    st.Advance(2.3 + 0.5);
    const auto& s = st.view->baseScale[0];
    // 0.765 × 1500 ÷ 1000 px for a picture 1000 px tall.
    EXPECT_NEAR(s.x, 0.765f * 1.5f, 1e-5);
    // The bounds are wide on purpose: they prove a fade is under way without fixing its exact
    // curve.
    EXPECT_GT(st.Alpha(0), 0.2f);
    EXPECT_LT(st.Alpha(0), 1.f);
    st.Advance(1.0);
    EXPECT_FLOAT_EQ(st.Alpha(0), 1.f);
    // Fading in changes alpha alone; the scale must still be exactly the base scale, about 1.1475
    // here.
    EXPECT_EQ(st.view->imgCharacter[0]->transform.localScale.x, s.x);
}

// The slot itself switches to the new picture at full alpha at once, while the old picture fades
// out on a temporary copy, so the character never turns transparent.
TEST(GameSceneView, NewPictureOfTheSameCharacterCrossFadesOnACopyInFront) {
    Stage st;
    st.Settle({"place-park", {kAva}, "ava"});
    st.Apply({"place-park", {{"ava", 1, "char-ava-smile"}}, "ava"});
    // The change starts 0.3 s into the step; 0.05 s later the copy is still there.
    st.Advance(0.3 + 0.05);
    GameObject* slot = st.view->imgCharacter[0].Get();
    EXPECT_EQ(st.view->spRenderer[0]->sprite, st.Picture("char-ava-smile"));
    EXPECT_FLOAT_EQ(st.Alpha(0), 1.f);
    GameObject* copy = FindFadeCopy(slot->parent());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Platform::SpriteRenderer>()->sprite, st.Picture("char-ava"));
    // A z smaller by 0.1 puts the copy in front of the slot.
    EXPECT_FLOAT_EQ(copy->transform.localPosition.z, slot->transform.localPosition.z - 0.1f);
    // 1.15 s after the start of the cross-fade the copy must have been removed, not merely made
    // invisible.
    st.Advance(1.1);
    EXPECT_FALSE(FindFadeCopy(slot->parent()));
}

TEST(GameSceneView, ZoomMovesTheSpeakerAndZoomOutReturnsIt) {
    Stage st;
    st.Settle({"place-park", {kAva}});
    // Taken as plain numbers before the zoom, so that zooming out is compared with the original
    // placement.
    const float baseY = st.view->baseLocCharacter[0].y;
    const float baseS = st.view->baseScale[0].x;
    st.Settle({"place-park", {kAva}, "ava", true});
    GameObject* g = st.view->imgCharacter[0].Get();
    // The zoomed height is an absolute position, while the scale is relative: 1.1475 × 1.32 gives
    // about 1.515 for ava.
    EXPECT_NEAR(g->transform.localPosition.y, -2.32f, 1e-4);
    EXPECT_NEAR(g->transform.localScale.x, baseS * 1.32f, 1e-5);
    // The step lists no filter; the zoom alone brings up the blurred background.
    EXPECT_TRUE(st.view->imgBackgroundBlurred->activeSelf());
    st.Settle({"place-park", {kAva}, "ava"});
    EXPECT_NEAR(g->transform.localPosition.y, baseY, 1e-4);
    EXPECT_NEAR(g->transform.localScale.x, baseS, 1e-5);
    EXPECT_FALSE(st.view->imgBackgroundBlurred->activeSelf());
}

// The whole row shifts left by one character distance: jun in slot 1 takes the place of slot 0,
// and ava moves the same distance further left.
TEST(GameSceneView, FocusScrollsTheSpeakerToTheFirstPlace) {
    Stage st;
    st.Settle({"place-park", {kAva, kJun}, "jun"});
    const float d = st.view->distanceBetweenCharacters;
    // With a distance of 0 the checks below could pass without any scrolling.
    ASSERT_GT(d, 0);
    EXPECT_NEAR(st.view->imgCharacter[1]->transform.localPosition.x, st.view->baseLocCharacter[0].x, 1e-4);
    EXPECT_NEAR(st.view->imgCharacter[0]->transform.localPosition.x, st.view->baseLocCharacter[0].x - d, 1e-4);
}

TEST(GameSceneView, AnimatedSpeakerTalksInItsFaceAndStopsTalking) {
    Stage st;
    st.Settle({"place-park", {{"mira", 3, "mira", true}}});
    // This handle turns false once the object is removed, which the end of the test relies on.
    auto anim = st.view->animCharacter[0];
    ASSERT_TRUE(anim);
    auto* sk = anim->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(sk->AnimationName(), "stay");
    EXPECT_FLOAT_EQ(sk->skeletonColor.a, 1.f);
    EXPECT_NEAR(anim->transform.localScale.x, 0.58f, 1e-5);

    // The face "in-love" selects the "love" animations, and being the speaker selects the "_speak"
    // variant. Without a face the base is "stay".
    st.Settle({"place-park", {{"mira", 3, "mira", true}}, "mira", false, "in-love"});
    EXPECT_EQ(sk->AnimationName(), "love_speak");
    st.view->StopSpeakAnimation();
    EXPECT_EQ(sk->AnimationName(), "love");
    // The same character in the next step is not made again.
    st.Settle({"place-park", {{"mira", 3, "mira", true}}, "mira"});
    EXPECT_EQ(st.view->animCharacter[0], anim);
    EXPECT_EQ(sk->AnimationName(), "stay_speak");

    // Leaving fades the skeleton out and removes it.
    st.Settle({"place-park", {}});
    // sk points into the removed object and must not be used from here on; only the handles are
    // read.
    EXPECT_FALSE(anim);
    EXPECT_FALSE(st.view->animCharacter[0]);
}

// A failed template costs only its own slot: ghost leaves slot 0 without an animation, and jun
// still appears in slot 1.
TEST(GameSceneView, MissingCharacterTemplateLeavesTheSlotEmpty) {
    Stage st;
    st.Settle({"place-park", {{"ghost", 4, "no-such-character", true}, kJun}});
    EXPECT_FALSE(st.view->animCharacter[0]);
    EXPECT_FLOAT_EQ(st.Alpha(1), 1.f);
}

// The step still lists both characters; the sms flag alone must fade them out.
TEST(GameSceneView, PhoneModeClearsTheStage) {
    Stage st;
    st.Settle({"place-park", {kAva, kJun}});
    StepSpec sms{"place-park", {kAva, kJun}};
    sms.sms = true;
    st.Settle(sms);
    EXPECT_FLOAT_EQ(st.Alpha(0), 0.f);
    EXPECT_FLOAT_EQ(st.Alpha(1), 0.f);
}

TEST(GameSceneView, SwayAndPanInMoveTheBackgroundAndRotationClearsThem) {
    Stage st;
    st.Apply({"place-park", {}, "", false, "", {}, {}, 1});
    // The first 2.3 s are the opening reveal; the remaining 12.5 s reach roughly the middle of the
    // first leg towards +6.
    st.Advance(0.3 + 2.0 + 12.5);
    GameObject* bg = st.view->imgBackground.Get();
    const float mid = bg->transform.localPosition.x;
    EXPECT_GT(mid, 1.f);
    // The blurred layer has to move in step with the sharp one, or the two would drift apart when
    // blur is shown.
    EXPECT_FLOAT_EQ(st.view->imgBackgroundBlurred->transform.localPosition.x, mid);
    st.Advance(12.6 + 12.5);  // the first leg ends at +6, the second heads for -6
    EXPECT_EQ(st.view->parallaxDir, 0);
    EXPECT_LT(bg->transform.localPosition.x, mid);

    // Turning to landscape must stop the movement and centre the background; one short advance
    // lets the view notice the new size.
    st.engine.renderer()->Resize(640, 360);
    st.Advance(1.0 / 30);
    EXPECT_TRUE(st.view->isLandscapeMode);
    EXPECT_FLOAT_EQ(bg->transform.localPosition.x, 0.f);
    // Three more seconds catch a sway that was only reset and would carry on moving.
    st.Advance(3.0);
    EXPECT_FLOAT_EQ(bg->transform.localPosition.x, 0.f);
}

TEST(GameSceneView, GyroscopeFollowsOnlyInPortraitAndWhenEnabled) {
    Stage st;
    st.view->isGyroParallaxEnabled = true;
    // The Stage constructor ran CustomInit before the flag was set, so it runs again to switch the
    // sensor on.
    st.view->CustomInit();
    EXPECT_TRUE(Platform::Input::gyro().enabled);
    st.Settle({"place-park", {}});
    Platform::Input::gyro().rotationRate = {0, 20, 0};  // one unit per frame
    st.Advance(3.0 / 60);
    EXPECT_NEAR(st.view->imgBackground->transform.localPosition.x, 3.f, 0.05f);
    // Sixty more frames at one unit each would reach 63 without the limit of 6.
    st.Advance(1.0);
    EXPECT_FLOAT_EQ(st.view->imgBackground->transform.localPosition.x, 6.f);  // clamped
    st.engine.renderer()->Resize(640, 360);
    st.Advance(2.0 / 60);
    EXPECT_FLOAT_EQ(st.view->imgBackground->transform.localPosition.x, 0.f);
    st.engine.renderer()->Resize(360, 640);
    st.Advance(2.0 / 60);
    EXPECT_GT(st.view->imgBackground->transform.localPosition.x, 0.5f);  // resumes at once
    // The gyro state is static and not part of this Stage, so the rate is put back to zero by
    // hand.
    Platform::Input::gyro().rotationRate = {};
    st.view->CustomDone();
    EXPECT_FALSE(Platform::Input::gyro().enabled);
}

// The step before combines a still character, an animated one, a zoom and a blur, so that
// CustomInit has something of each kind to clear.
TEST(GameSceneView, CustomInitStartsAChapterOnAnEmptyBlackStage) {
    Stage st;
    st.Settle({"place-park", {kAva, {"mira", 3, "mira", true}}, "ava", true, "", {"blur"}});
    st.view->CustomInit();
    EXPECT_FALSE(st.view->imgBackground->activeSelf());
    EXPECT_FALSE(st.view->imgBackgroundBlurred->activeSelf());
    EXPECT_FALSE(st.view->imgCharacter[0]->activeSelf());
    // The previous state must be emptied too: with it kept, the same background would return 0.3 s
    // below instead of 2.3 s.
    EXPECT_EQ(st.view->prevState.chName[0], "");
    EXPECT_EQ(st.view->imgCharacter[0]->transform.localPosition, st.view->baseLocCharacter[0]);
    // The first step afterwards counts as a first step again: no cover.
    EXPECT_NEAR(st.Apply({"place-park", {kAva}}), 2.3f, 1e-5);
}

TEST(GameSceneView, AZoomedSpeakerIsDrawnOverItsNeighboursUntilItHasShrunkBack) {
    Stage st;
    st.Settle({"place-park", {kAva, kJun}});
    // Equal orders are the resting state; only the zoomed slot is raised.
    auto order = [&](int slot) { return st.view->spRenderer[slot]->sortingOrder; };
    EXPECT_EQ(order(0), order(1));
    st.Settle({"place-park", {kAva, kJun}, "ava", true});
    EXPECT_GT(order(0), order(1)) << "the grown speaker would hide behind its neighbour";
    st.Settle({"place-park", {kAva, kJun}, "ava"});
    EXPECT_EQ(order(0), order(1));
}

TEST(GameSceneView, InLandscapeTheSideBarsShowTheBackgroundsMirrorOverTheWeather) {
    Stage st;
    st.engine.renderer()->Resize(640, 360);
    st.Advance(1.0 / 60);
    st.Settle({"place-park", {kAva}});
    GameObject* bg = st.view->imgBackground.Get();
    const auto& sprite = *st.view->sprBackground->sprite;
    // Width in world units: pixels times scale, divided by pixels per unit.
    const float width = sprite.rect.width * bg->transform.localScale.x / sprite.pixelsPerUnit;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "left" : "right");
        Platform::SpriteRenderer* fill = st.view->sprSideFill[i];
        ASSERT_NE(fill, nullptr);
        ASSERT_TRUE(fill->sprite);
        EXPECT_GT(fill->color.a, 0.f);
        EXPECT_LT(fill->color.r, 1.f) << "dimmed, so that the stage stands out";
        EXPECT_GT(fill->sortingOrder, 20) << "drawn over rain, snow and fire";
        // Right beside the background, one picture width from its centre.
        EXPECT_NEAR(fill->gameObject()->transform.localPosition.x, (i == 0 ? -1.f : 1.f) * width, 1e-3f);
    }
    // The clock is not advanced before the check, so the side bars must vanish at once.
    st.view->CleanForEndOfChapter();
    EXPECT_EQ(st.view->sprSideFill[0]->color.a, 0.f);
}
