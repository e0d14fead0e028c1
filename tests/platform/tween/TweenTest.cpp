/*
 * Checks single tweens: values over time, delays, loops, callbacks, pausing, and the ways a tween
 * can end. A tween reads its start through a getter, writes through a setter and may be bound to a
 * target, by which it can be found, killed or dropped. The fixture supplies a float with a FloatTo
 * helper for it, and At, which moves to an absolute time and updates the tweens. The TweenManager
 * is a shared singleton, so tests that loop over cases reset it together with the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTestSupport.h"
#include "platform/tween/Tweens.h"

using namespace Platform;
using TweenTesting::TweenFixture;

namespace {

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, EachEaseThroughATweenAtKeyTimes) {
    // For example, InOutQuart at 0.5 s is at a quarter of its time: 10 + 20 * 0.03125 = 10.625.
    // OutBack passes the end value halfway, at about 31.75, yet lands on exactly 30.
    struct Case {
        Ease ease;
        double at;
        float expected;
    };
    // From 10 to 30 over 2 s: value = 10 + 20 * ease(at / 2).
    const Case cases[] = {
        {Ease::Linear, 0.5, 15},          {Ease::InQuad, 1.0, 15},      {Ease::OutQuad, 1.0, 25},
        {Ease::OutQuad, 0.5, 18.75f},     {Ease::OutCubic, 1.0, 27.5f}, {Ease::InOutQuart, 0.5, 10.625f},
        {Ease::InOutQuart, 1.5, 29.375f}, {Ease::InCubic, 1.0, 12.5f},  {Ease::OutBack, 1.0, 31.75395f},
        {Ease::InOutSine, 1.0, 20},       {Ease::Linear, 2.0, 30},      {Ease::OutBack, 2.0, 30},
    };
    for (const auto& c : cases) {
        TweenManager::Instance().Reset();
        clock = VirtualClock();
        value = 10;
        FloatTo(30, 2).SetEase(c.ease);
        At(c.at);
        EXPECT_NEAR(value, c.expected, 1e-4f) << "ease " << static_cast<int>(c.ease) << " at " << c.at;
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    value = 0;
    // Built directly, because FloatTo yields linear tweens and would hide the default. OutQuad
    // halfway is 1 - 0.5 * 0.5 = 0.75.
    Tweens::Float(
        &target, [this] { return value; }, [this](float v) { value = v; }, 1, 1);
    At(0.5);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
    value = 5;
    auto h = FloatTo(17, 1).SetDelay(1);
    At(0.5);
    EXPECT_EQ(value, 5);
    // During the delay the setter must not be called at all; a write of the old value would undo
    // changes made by other code.
    EXPECT_EQ(sets, 0);
    value = 7;  // someone moves it during the delay
    At(1.0);
    EXPECT_EQ(value, 7);
    At(1.5);
    // Runs from the 7 found when the delay ended: 7 + 10 * 0.5 = 12. A start read at creation
    // would give 11. Elapsed leaves out the delay, so it is 0.5 here.
    EXPECT_FLOAT_EQ(value, 12);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
    At(2.0);
    EXPECT_EQ(value, 17);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        // At 1.25 the second loop is a quarter done. Restart gives 2.5, Yoyo runs back from 10 to
        // 7.5, and Incremental adds to the 10 already reached, giving 12.5. A third Yoyo loop runs
        // forward again and so ends at 10.
        float at05, at125, at25, atEnd;
    };
    // 0 → 10 over 1 s, three loops, linear.
    const Case cases[] = {
        {LoopType::Restart, 5, 2.5f, 5, 10},
        {LoopType::Yoyo, 5, 7.5f, 5, 10},
        {LoopType::Incremental, 5, 12.5f, 25, 30},
    };
    for (const auto& c : cases) {
        TweenManager::Instance().Reset();
        clock = VirtualClock();
        value = 0;
        int completions = 0;
        auto h = FloatTo(10, 1).SetLoops(3, c.type).OnComplete([&] { ++completions; });
        At(0.5);
        EXPECT_FLOAT_EQ(value, c.at05) << static_cast<int>(c.type);
        At(1.25);
        EXPECT_FLOAT_EQ(value, c.at125) << static_cast<int>(c.type);
        EXPECT_EQ(h.CompletedLoops(), 1);
        At(2.5);
        EXPECT_FLOAT_EQ(value, c.at25) << static_cast<int>(c.type);
        EXPECT_EQ(completions, 0);
        // Half a second past the end at 3.0: the value has to stop at the end of the last loop,
        // and completion is reported once.
        At(3.5);
        EXPECT_FLOAT_EQ(value, c.atEnd) << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, YoyoWithEvenLoopsEndsWhereItStarted) {
    value = 2;
    FloatTo(4, 1).SetLoops(2, LoopType::Yoyo);
    At(1.5);
    EXPECT_FLOAT_EQ(value, 3);
    At(2);
    EXPECT_EQ(value, 2);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    auto h = FloatTo(10, 1).SetLoops(-1);
    // Steps of 0.25 are exact in binary, so the last one lands precisely on the boundary at 10 s.
    for (int i = 1; i <= 40; ++i) At(i * 0.25);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(TweenManager::Instance().HasActiveTweens());
    EXPECT_EQ(value, 0);  // exactly at a loop boundary: back at the start
    At(10.5);
    EXPECT_FLOAT_EQ(value, 5);
    // An endless tween has no last loop, so the end of the current one, 10, is used.
    h.Complete();  // finishes the loop under way
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(TweenManager::Instance().HasActiveTweens());
}

TEST_F(TweenTest, KillAndCompleteCallbacks) {
    struct Case {
        const char* name;
        int how;
        float value;
        int completes;
        int kills;
    };
    // how: 0 Kill(false), 1 Kill(true), 2 Complete(), 3 manager Kill(target, false), 4 manager Kill(target, true)
    const Case cases[] = {
        {"kill", 0, 5, 0, 1},           {"kill completing", 1, 10, 1, 1},           {"complete", 2, 10, 1, 1},
        {"kill by target", 3, 5, 0, 1}, {"kill by target completing", 4, 10, 1, 1},
    };
    for (const auto& c : cases) {
        TweenManager::Instance().Reset();
        clock = VirtualClock();
        value = 0;
        int completes = 0, kills = 0, updates = 0;
        auto h = FloatTo(10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }).OnUpdate([&] { ++updates; });
        At(0.5);
        EXPECT_EQ(updates, 1) << c.name;
        switch (c.how) {
            case 0:
                h.Kill();
                break;
            case 1:
                h.Kill(true);
                break;
            case 2:
                h.Complete();
                break;
            case 3:
                // The manager's Kill returns how many tweens it ended.
                EXPECT_EQ(TweenManager::Instance().Kill(&target), 1) << c.name;
                break;
            case 4:
                EXPECT_EQ(TweenManager::Instance().Kill(&target, true), 1) << c.name;
                break;
        }
        // Two more updates after the end show that neither the value nor the callbacks are touched
        // again.
        At(0.75);
        At(2);
        EXPECT_FLOAT_EQ(value, c.value) << c.name;
        EXPECT_EQ(completes, c.completes) << c.name;
        EXPECT_EQ(kills, c.kills) << c.name;
        EXPECT_FALSE(h.IsActive()) << c.name;
        EXPECT_FALSE(TweenManager::Instance().IsTweening(&target)) << c.name;
        h.Kill(true);  // a dead handle does nothing
        EXPECT_EQ(completes, c.completes) << c.name;
    }
}

TEST_F(TweenTest, CompletingBeforeStartReadsTheStartFirst) {
    value = 3;
    int completes = 0;
    auto h = FloatTo(9, 1).SetDelay(5).OnComplete([&] { ++completes; });
    // Called during the delay and without any update: the tween skips the remaining wait and its
    // whole run, sets 9 at once and still reports completion once.
    h.Complete();
    EXPECT_EQ(value, 9);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DestroyedTargetDropsTheTweenSilently) {
    Scene scene;
    GameObject* go = scene.CreateRoot("Panel");
    go->transform.anchoredPosition = {0, 100};
    int callbacks = 0;
    // Both callbacks share one counter, so a final 0 shows that neither ran. This differs from
    // Kill, which does call OnKill.
    auto h = Tweens::AnchorPosY(go, 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; }).OnKill([&] {
        ++callbacks;
    });
    At(0.5);
    EXPECT_FLOAT_EQ(go->transform.anchoredPosition.y, 50);
    EXPECT_TRUE(TweenManager::Instance().IsTweening(go));

    GameObject::Destroy(go);  // freed at the end of the frame; until then the memory is there
    // The tween stops counting as active at the moment of destruction, before any update has run.
    EXPECT_FALSE(TweenManager::Instance().HasActiveTweens());
    At(0.75);
    EXPECT_FLOAT_EQ(go->transform.anchoredPosition.y, 50);  // no setter call after destruction
    At(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
    // Comes last because the checks above still read the destroyed object's transform.
    scene.FlushDestroyed();
}

// Gives the test a component that can itself be the target of a tween, next to tweens bound to the
// GameObject.
class Fader : public ComponentT<Fader> {
public:
    float alpha = 1;
};

TEST_F(TweenTest, KillByTargetMatchesTheObjectAndItsComponentsOnly) {
    Scene scene;
    GameObject* view = scene.CreateRoot("View");
    GameObject* other = scene.CreateRoot("Other");
    auto* fader = view->AddComponent<Fader>();
    Tweens::Float(
        fader, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0, 1);
    Tweens::Scale(view, 2.f, 1);
    auto survivor = Tweens::Scale(other, 2.f, 1);
    EXPECT_TRUE(TweenManager::Instance().IsTweening(view));
    // Two tweens end: the one bound to the component and the one bound to the object itself. No
    // update has run yet, so alpha and scale keep their first values.
    EXPECT_EQ(TweenManager::Instance().Kill(view), 2);
    EXPECT_FALSE(TweenManager::Instance().IsTweening(view));
    EXPECT_TRUE(survivor.IsActive());
    At(1);
    EXPECT_EQ(fader->alpha, 1);
    EXPECT_EQ(view->transform.localScale, Vector3::One());
    EXPECT_EQ(other->transform.localScale, Vector3(2, 2, 2));
}

TEST_F(TweenTest, RelativeAndFrom) {
    value = 10;
    // The given value becomes an offset from the start: 10 + 5 = 15.
    FloatTo(5, 1).SetRelative();
    At(1);
    EXPECT_EQ(value, 15);

    value = 10;
    auto h = FloatTo(0, 1).From();  // jumps to 0 now, animates back to 10
    EXPECT_EQ(value, 0);
    // The tween was created at 1.0, so this is halfway from 0 back to 10.
    At(1.5);
    EXPECT_FLOAT_EQ(value, 5);
    At(2);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, PauseStopsTimeForThatTweenOnly) {
    float other = 0;
    auto h = FloatTo(10, 1);
    Tweens::Float(
        &target, [&] { return other; }, [&](float v) { other = v; }, 10, 1)
        .SetEase(Ease::Linear);
    At(0.25);
    // Both tweens have the same target, so the pause has to act on this one handle and not on the
    // target.
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    At(0.75);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(other, 7.5f);
    h.Play();
    At(1.0);
    // The half second spent paused is not made up: 0.25 s before the pause and 0.25 s after it
    // give 5.
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, VectorAndColorValues) {
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Color c = Color::Clear();
    Tweens::Vec2(
        &target, [&] { return v2; }, [&](Vector2 v) { v2 = v; }, {10, -10}, 1)
        .SetEase(Ease::Linear);
    Tweens::Vec3(
        &target, [&] { return v3; }, [&](Vector3 v) { v3 = v; }, {3, 5, 1}, 1)
        .SetEase(Ease::Linear);
    Tweens::Rgba(
        &target, [&] { return c; }, [&](Color x) { c = x; }, Color::White(), 1)
        .SetEase(Ease::Linear);
    At(0.5);
    // Components are blended separately, each from its own start. The z of v3 has equal start and
    // end and stays at 1.
    EXPECT_EQ(v2, Vector2(5, -5));
    EXPECT_EQ(v3, Vector3(2, 3, 1));
    EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 0.5f));
    At(1);
    EXPECT_EQ(c, Color::White());
}

TEST_F(TweenTest, TweenStartedByACallbackMovesFromTheNextTick) {
    float second = 0;
    FloatTo(1, 0.5f).OnComplete([&] {
        Tweens::Float(
            nullptr, [&] { return second; }, [&](float v) { second = v; }, 1, 1)
            .SetEase(Ease::Linear);
    });
    // The first tween was due to end at 0.5, but the new one does not inherit the time left over
    // from this late update. It counts from 1.0 and is halfway at 1.5.
    At(1.0);  // the first one ends here; the new one has not moved yet
    EXPECT_EQ(second, 0);
    At(1.5);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, CallbackMayKillTheTweenThatCalledIt) {
    // Declared first and captured by reference, because the callback needs the handle that the
    // chain below returns. It is assigned before the first update can run the callback.
    TweenHandle h;
    int updates = 0, completes = 0;
    h = FloatTo(10, 1)
            .OnUpdate([&] {
                if (++updates == 2) h.Kill();
            })
            .OnComplete([&] { ++completes; });
    At(0.25);
    At(0.5);
    At(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    // The second update wrote 5 before its callback killed the tween, and later updates leave that
    // value alone.
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, TransformShortcuts) {
    Scene scene;
    GameObject* go = scene.CreateRoot("Thing");
    go->transform.anchoredPosition = {0, 0};
    go->transform.sizeDelta = {100, 100};
    // Four tweens run on one object at once without disturbing each other, since each drives a
    // different property.
    Tweens::AnchorPos(go, {20, 40}, 1).SetEase(Ease::Linear);
    Tweens::SizeDelta(go, {200, 50}, 1).SetEase(Ease::Linear);
    Tweens::LocalMove(go, {4, 4, 0}, 1).SetEase(Ease::Linear);
    Tweens::Rotate(go, 720, 1).SetEase(Ease::Linear);
    At(0.5);
    EXPECT_EQ(go->transform.anchoredPosition, Vector2(10, 20));
    EXPECT_EQ(go->transform.sizeDelta, Vector2(150, 75));
    EXPECT_EQ(go->transform.localPosition, Vector3(2, 2, 0));
    // The angle is blended as a plain number and not wrapped, so half of 720 is 360 and not 0.
    EXPECT_EQ(go->transform.localRotation, 360);
    At(1.0);
    EXPECT_EQ(go->transform.anchoredPosition, Vector2(20, 40));
    // Moves x alone, back from 20 to 0, while y keeps the 40 left by the earlier tween.
    Tweens::AnchorPosX(go, 0, 1);
    At(2.0);
    EXPECT_EQ(go->transform.anchoredPosition, Vector2(0, 40));
}

}  // namespace
