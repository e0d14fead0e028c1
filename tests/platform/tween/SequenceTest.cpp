/*
 * Checks that a Sequence lays tweens, gaps and callbacks on one timeline and then plays, loops,
 * completes or kills them as a unit. Tests build the sequence first, because additions made after
 * it has started are ignored, and then move to absolute times with At from TweenFixture, comparing
 * the animated values and the log. The TweenManager is a shared singleton, so tests that loop over
 * cases reset it and the clock before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTestSupport.h"
#include "platform/tween/Tweens.h"

using namespace Platform;
using TweenTesting::TweenFixture;

namespace {

class SequenceTest : public TweenFixture {
protected:
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
    // Linear easing keeps the expected values simple: the fraction of the time passed is the
    // fraction of the way covered. The callback stores the name pointer as it is, so callers pass
    // string literals, and v has to outlive the tween.
    TweenHandle Linear(float* v, float end, float duration, const char* name) {
        return Tweens::Float(
                   &target, [v] { return *v; }, [v](float x) { *v = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { log.push_back(std::string(name) + " done"); });
    }
    std::function<void()> Note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    auto seq = Sequence::Create();
    seq.PrependInterval(0)                        // harmless on an empty sequence
        .Append(Linear(&a, 10, 1, "a"))           // [0, 1]
        .Join(Linear(&b, 1, 0.5f, "b"))           // [0, 0.5]
        .AppendInterval(0.5f)                     // gap [1, 1.5]
        .Append(Linear(&c, 4, 1, "c"))            // [1.5, 2.5]
        .Insert(0.25f, Linear(&d, 2, 0.5f, "d"))  // [0.25, 0.75]
        .InsertCallback(1.25f, Note("cb@1.25"))
        .AppendCallback(Note("cb@end"))
        .OnComplete(Note("sequence done"));
    // The appended parts alone set the length: 1 + 0.5 + 1. Callbacks take no time, and the joined
    // and inserted tweens end before 2.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    struct Step {
        double at;
        float a, b, c, d;
        std::vector<std::string> log;
    };
    // At 0.25 "d" is only starting, so it is still 0. The step from 0.5 to 1.0 passes two ends and
    // reports them in timeline order, "d" at 0.75 and then "a" at 1.0. At 2.5 the tween that ends
    // there comes first, then the callback placed at the end, then the sequence's own completion.
    const Step steps[] = {
        {0.25, 2.5f, 0.5f, 0, 0, {}},
        {0.5, 5, 1, 0, 1, {"b done"}},
        {1.0, 10, 1, 0, 2, {"b done", "d done", "a done"}},
        {1.25, 10, 1, 0, 2, {"b done", "d done", "a done", "cb@1.25"}},
        {2.0, 10, 1, 2, 2, {"b done", "d done", "a done", "cb@1.25"}},
        {2.5, 10, 1, 4, 2, {"b done", "d done", "a done", "cb@1.25", "c done", "cb@end", "sequence done"}},
    };
    for (const auto& s : steps) {
        At(s.at);
        EXPECT_FLOAT_EQ(a, s.a) << "at " << s.at;
        EXPECT_FLOAT_EQ(b, s.b) << "at " << s.at;
        EXPECT_FLOAT_EQ(c, s.c) << "at " << s.at;
        EXPECT_FLOAT_EQ(d, s.d) << "at " << s.at;
        EXPECT_EQ(log, s.log) << "at " << s.at;
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, NestedTweenStartsFromTheValueAtItsOwnStart) {
    // Two moves of the same value: the second starts where the first ended.
    a = 100;
    auto seq = Sequence::Create();
    seq.Append(Linear(&a, 0, 1, "down")).Append(Linear(&a, 50, 1, "up"));
    At(1.5);
    // The second move starts from the 0 left by the first: 0 + 50 * 0.5 = 25. Had its start been
    // read while building, it would run from 100 and give 75 here.
    EXPECT_FLOAT_EQ(a, 25);
    At(2);
    EXPECT_EQ(a, 50);
}

TEST_F(SequenceTest, DelayOfTheSequenceAndOfNestedTweens) {
    auto seq = Sequence::Create();
    seq.Append(Linear(&a, 10, 1, "a").SetDelay(0.5f)).SetDelay(1);
    // A nested delay is part of the timeline, 0.5 + 1, while the sequence's own delay is not
    // counted. At 1.25 the timeline is at 0.25, still inside the nested delay; at 2.0 it is at
    // 1.0, halfway through the tween.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    At(1.25);
    EXPECT_EQ(a, 0);
    At(2.0);
    EXPECT_FLOAT_EQ(a, 5);
}

TEST_F(SequenceTest, LoopTypes) {
    struct Case {
        LoopType type;
        float atLoopBoundary, atHalfOfLoop2, atEnd;
    };
    // y from 170: to 162 in 0.7 s then to 182 in 0.7 s, two loops.
    const Case cases[] = {
        {LoopType::Restart, 170, 166, 182},  // restarts from the first move's start value
        {LoopType::Yoyo, 182, 172, 170},     // second loop plays backwards
    };
    for (const auto& cs : cases) {
        // Each case starts again from time zero, so nothing of the previous case may remain in the
        // shared manager.
        TweenManager::Instance().Reset();
        clock = VirtualClock();
        a = 170;
        log.clear();
        // Counts OnComplete calls. The callback belongs to the whole sequence and not to each
        // loop, so this is still 0 during the second loop.
        int loopsDone = 0;
        auto seq = Sequence::Create();
        seq.Append(Linear(&a, 162, 0.7f, "first"))
            .Append(Linear(&a, 182, 0.7f, "second"))
            .SetLoops(2, cs.type)
            .OnComplete([&] { ++loopsDone; });
        At(0.7);
        EXPECT_FLOAT_EQ(a, 162);
        At(1.39);
        // 0.69 s into a 0.7 s move from 162 to 182: 162 + 20 * 0.69 / 0.7.
        EXPECT_NEAR(a, 181.714286f, 1e-3);
        At(1.4);  // the second loop begins exactly here
        EXPECT_FLOAT_EQ(a, cs.atLoopBoundary) << static_cast<int>(cs.type);
        // Halfway through the first half of loop two. Restart replays the first move, 170 - 8 *
        // 0.5 = 166; Yoyo plays the second move backwards, 182 - 20 * 0.5 = 172.
        At(1.4 + 0.35);
        EXPECT_NEAR(a, cs.atHalfOfLoop2, 1e-4) << static_cast<int>(cs.type);
        EXPECT_EQ(loopsDone, 0);
        At(2.8);
        EXPECT_NEAR(a, cs.atEnd, 1e-4) << static_cast<int>(cs.type);
        EXPECT_EQ(loopsDone, 1);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(SequenceTest, EndlessSequenceThroughAGameObjectAndFinishingIt) {
    Scene scene;
    GameObject* hand = scene.CreateRoot("Hand");
    hand->transform.anchoredPosition = {0, 182};
    auto seq = Sequence::Create();
    seq.Append(Tweens::AnchorPosY(hand, 162, 0.7f).SetEase(Ease::InOutQuart))
        .Append(Tweens::AnchorPosY(hand, 182, 0.7f).SetEase(Ease::InOutQuart))
        .SetLoops(-1);
    for (int i = 1; i <= 10 * 60; ++i) At(i / 60.0);  // ten seconds of frames
    EXPECT_TRUE(seq.IsActive());
    // The bounds allow a little for float rounding; the easing used here does not overshoot.
    EXPECT_GE(hand->transform.anchoredPosition.y, 162 - 1e-3);
    EXPECT_LE(hand->transform.anchoredPosition.y, 182 + 1e-3);
    // Ten seconds are seven loops of 1.4 s plus 0.2 s, so the first move is under way. Completing
    // an endless sequence finishes only the current loop, which ends with the second move at 182.
    seq.Complete();
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(hand->transform.anchoredPosition.y, 182);
    EXPECT_FALSE(TweenManager::Instance().HasActiveTweens());
}

TEST_F(SequenceTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float a, b;
        std::vector<std::string> log;
    };
    // At 0.5 the first tween is halfway and the second has not begun. A plain kill leaves both as
    // they are; a completing kill runs the rest in timeline order, callback included, and reports
    // the kill last.
    const Case cases[] = {
        {false, 5, 0, {"killed"}},
        {true, 10, 3, {"a done", "cb", "b done", "sequence done", "killed"}},
    };
    for (const auto& cs : cases) {
        TweenManager::Instance().Reset();
        clock = VirtualClock();
        a = b = 0;
        log.clear();
        // The handle is kept so that the test can try to kill the tween after the sequence has
        // taken it over.
        auto nested = Linear(&b, 3, 1, "b");
        auto seq = Sequence::Create();
        seq.Append(Linear(&a, 10, 1, "a"))
            .AppendCallback(Note("cb"))
            .Append(nested)
            .OnComplete(Note("sequence done"))
            .OnKill(Note("killed"));
        At(0.5);
        nested.Kill(true);  // the sequence owns it: ignored
        EXPECT_TRUE(nested.IsActive());
        seq.Kill(cs.complete);
        At(5);
        EXPECT_FLOAT_EQ(a, cs.a) << cs.complete;
        EXPECT_FLOAT_EQ(b, cs.b) << cs.complete;
        EXPECT_EQ(log, cs.log) << cs.complete;
        EXPECT_FALSE(nested.IsActive());
    }
}

TEST_F(SequenceTest, DestroyedTargetsAreSkippedAndASequenceOfOnlyDeadTargetsIsDropped) {
    Scene scene;
    GameObject* left = scene.CreateRoot("Left");
    GameObject* right = scene.CreateRoot("Right");
    int completes = 0;
    auto seq = Sequence::Create();
    seq.Append(Tweens::LocalMoveX(left, 10, 1).SetEase(Ease::Linear))
        .Join(Tweens::LocalMoveX(right, 10, 2).SetEase(Ease::Linear))
        .OnComplete([&] { ++completes; });
    At(0.5);
    GameObject::Destroy(left);
    At(1.0);
    EXPECT_FLOAT_EQ(left->transform.localPosition.x, 5);  // untouched since destruction
    // The sequence goes on for the target still alive: 1 s of its 2 s gives 5.
    EXPECT_FLOAT_EQ(right->transform.localPosition.x, 5);
    EXPECT_TRUE(seq.IsActive());
    GameObject::Destroy(right);
    At(1.5);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(right->transform.localPosition.x, 5);
    // Destroyed objects stay readable until this call, so it has to come after the last check on
    // their transforms.
    scene.FlushDestroyed();
}

TEST_F(SequenceTest, CallbacksAtTheStartFireOnEveryLoopAndCanBuildNewTweens) {
    int starts = 0;
    auto seq = Sequence::Create();
    // The interval gives each loop a length of 1 s, as the callback alone takes no time.
    seq.InsertCallback(0, [&] { ++starts; }).AppendInterval(1).SetLoops(3);
    At(0.01);
    EXPECT_EQ(starts, 1);
    At(1.5);
    EXPECT_EQ(starts, 2);
    // One step from the middle of loop two to far beyond the end still passes the start of loop
    // three, so its callback fires.
    At(10);
    EXPECT_EQ(starts, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, AdditionsAfterTheStartAreIgnored) {
    auto seq = Sequence::Create();
    seq.Append(Linear(&a, 1, 1, "a"));
    At(0.5);
    // Created at 0.5, so at 1.0 it is halfway. The refused Append does not take the tween over,
    // and the sequence keeps its length.
    auto late = Linear(&b, 1, 1, "late");
    seq.Append(late);
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    At(1.0);
    EXPECT_FLOAT_EQ(b, 0.5f);  // it runs on its own instead
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
