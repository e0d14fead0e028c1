/*
 * Drives coroutine routines through a Scheduler and checks when each one resumes, ends and frees
 * its frame. The small coroutines append to a shared log as they pass their waits; the tests start
 * them, advance time with Tick and EndOfFrame, and compare the log. Coroutines that take a live
 * counter hold a Tracker, so the counter equals the number of their frames still in memory. Tick
 * takes absolute times, not deltas. StartRoutine already runs a routine up to its first wait,
 * which is why the log is often checked before any Tick.
 */
#include "platform/time/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/time/Scheduler.h"

using namespace Platform;

namespace {

using Log = std::vector<std::string>;

// Counts live instances, so a test can see that a routine's frame (and its locals) was freed.
struct Tracker {
    explicit Tracker(int* live) : live_(live) { ++*live_; }
    // An implicit copy would skip the increment but still run the decrement, leaving the count too
    // low, so copying is deleted.
    Tracker(const Tracker&) = delete;
    ~Tracker() { --*live_; }
    int* live_;
};

Routine Immediate(Log* log) {
    log->push_back("ran");
    co_return;
}

Routine Waits(Log* log, int* live) {
    Tracker t(live);
    log->push_back("start");
    co_await WaitForSeconds{1};
    log->push_back("after 1s");
    co_await NextFrame{};
    log->push_back("next frame");
    co_await WaitForEndOfFrame{};
    log->push_back("end of frame");
    co_await WaitForSeconds{0};
    log->push_back("after 0s");
}

// The name is taken by value because the frame keeps its own copy of the parameters. A reference
// to the temporary string would dangle after the statement that starts the routine.
Routine Child(Log* log, int* live, std::string name, double seconds) {
    Tracker t(live);
    log->push_back(name + " begins");
    co_await WaitForSeconds{seconds};
    log->push_back(name + " ends");
}

// Each awaited child runs inside this routine, so two frames are live while a child waits. child2
// begins in the same tick in which child1 ends.
Routine Parent(Log* log, int* live) {
    Tracker t(live);
    log->push_back("parent begins");
    co_await Child(log, live, "child1", 1);
    log->push_back("parent between");
    co_await Child(log, live, "child2", 0.5);
    log->push_back("parent ends");
}

Routine ParentOfInstantChildren(Log* log, int* live) {
    Tracker t(live);
    for (int i = 0; i < 3; ++i) co_await Immediate(log);  // never suspends: control comes straight back
    log->push_back("after instant children");
    co_await NextFrame{};
    log->push_back("parent ends");
}

// The flag is passed as a pointer so that each check reads its current value; the bool has to
// outlive the routine.
Routine WaitForFlag(Log* log, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log->push_back("flag seen");
}

// Takes a pointer to the handle because the handle does not exist until StartRoutine returns. The
// first NextFrame gives the test time to store it before it is read here.
Routine StopsItself(Scheduler* s, RoutineHandle* self, Log* log) {
    co_await NextFrame{};
    s->StopRoutine(*self);
    log->push_back("still runs up to its next wait");
    co_await NextFrame{};
    log->push_back("never");
}

Routine AwaitsOther(Log* log, RoutineHandle other) {
    co_await other;
    log->push_back("other ended");
}

class RoutineTest : public ::testing::Test {
protected:
    Scheduler s;
    Log log;
    int live = 0;
    void TearDown() override {
        // Reset has to happen here and not be left to the destructor: s is declared first and so
        // destroyed last, when log and live are already gone, and a leftover frame would still
        // count down live.
        s.Reset();
        EXPECT_EQ(live, 0) << "a routine frame outlived its scheduler";
    }
};

TEST_F(RoutineTest, EachWaitResumesAtItsTime) {
    Object owner;
    RoutineHandle h = s.StartRoutine(&owner, Waits(&log, &live));
    EXPECT_EQ(log, (Log{"start"}));  // runs at once up to its first wait
    EXPECT_TRUE(h.IsRunning());

    struct Step {
        double tick;
        bool endOfFrame;
        Log expected;
    };
    // The second tick at 1.0 is a new frame at an unchanged time, which is enough for NextFrame.
    // The zero-second wait begins in EndOfFrame at 1.1 and ends only at the tick after it, even
    // though that tick is also at 1.1.
    const Step steps[] = {
        {0.5, false, {"start"}},
        {1.0, false, {"start", "after 1s"}},
        {1.0, false, {"start", "after 1s", "next frame"}},
        {1.1, true, {"start", "after 1s", "next frame", "end of frame"}},
        {1.1, false, {"start", "after 1s", "next frame", "end of frame", "after 0s"}},
    };
    for (const auto& step : steps) {
        s.Tick(step.tick);
        if (step.endOfFrame) s.EndOfFrame();
        EXPECT_EQ(log, step.expected) << "tick " << step.tick;
    }
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(s.RoutineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParentAndFreeTheirFrames) {
    s.StartRoutine(nullptr, Parent(&log, &live));
    EXPECT_EQ(log, (Log{"parent begins", "child1 begins"}));
    EXPECT_EQ(live, 2);
    s.Tick(1.0);
    EXPECT_EQ(log, (Log{"parent begins", "child1 begins", "child1 ends", "parent between", "child2 begins"}));
    EXPECT_EQ(live, 2);  // child1 freed, child2 alive
    // child2 began at 1.0, so its half second is over at 1.5; the parent then finishes in the same
    // tick.
    s.Tick(1.5);
    EXPECT_EQ(log.back(), "parent ends");
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, NestedRoutineThatNeverWaitsHandsControlStraightBack) {
    s.StartRoutine(nullptr, ParentOfInstantChildren(&log, &live));
    EXPECT_EQ(log, (Log{"ran", "ran", "ran", "after instant children"}));
    s.Tick(0);
    EXPECT_EQ(log.back(), "parent ends");
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, OwnerDestroyedMidWaitEndsTheRoutineWithoutRunningIt) {
    auto owner = std::make_unique<Object>();
    RoutineHandle h = s.StartRoutine(owner.get(), Parent(&log, &live));
    owner.reset();
    // The handle reports the end as soon as the owner is gone, before any tick. The later tick at
    // 5 is past both children's waits, so an unchanged log shows that nothing resumed.
    EXPECT_FALSE(h.IsRunning());
    s.Tick(5);
    EXPECT_EQ(log, (Log{"parent begins", "child1 begins"}));
    EXPECT_EQ(live, 0);  // both frames, nested one included, were destroyed
}

TEST_F(RoutineTest, StoppingFreesEveryFrameAndOnlyTheStoppedRoutines) {
    Object a, b;
    RoutineHandle ha1 = s.StartRoutine(&a, Parent(&log, &live));
    RoutineHandle ha2 = s.StartRoutine(&a, Child(&log, &live, "a2", 1));
    RoutineHandle hb = s.StartRoutine(&b, Child(&log, &live, "b", 1));
    // Two frames for the Parent and its child1, one for a2 and one for b. Stopping a2 leaves 3,
    // and stopping the rest of owner a frees the Parent pair together, leaving 1.
    EXPECT_EQ(live, 4);
    s.StopRoutine(ha2);
    EXPECT_FALSE(ha2.IsRunning());
    EXPECT_EQ(live, 3);
    s.StopAllRoutines(&a);
    EXPECT_FALSE(ha1.IsRunning());
    EXPECT_TRUE(hb.IsRunning());
    EXPECT_EQ(live, 1);
    log.clear();
    s.Tick(1);
    EXPECT_EQ(log, (Log{"b ends"}));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    RoutineHandle self;
    self = s.StartRoutine(nullptr, StopsItself(&s, &self, &log));
    // This tick resumes the routine, which stops itself while running. Its code goes on to the
    // next co_await and no further, so the two later ticks add nothing to the log.
    s.Tick(0.1);
    s.Tick(0.2);
    s.Tick(0.3);
    EXPECT_EQ(log, (Log{"still runs up to its next wait"}));
    EXPECT_EQ(s.RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerTick) {
    bool flag = false;
    s.StartRoutine(nullptr, WaitForFlag(&log, &flag));
    s.Tick(1);
    EXPECT_TRUE(log.empty());
    // Changing the flag resumes nothing by itself; the condition is looked at again in the next
    // Tick.
    flag = true;
    EXPECT_TRUE(log.empty());
    s.Tick(1.01);
    EXPECT_EQ(log, (Log{"flag seen"}));

    // Already true: goes straight on.
    log.clear();
    s.StartRoutine(nullptr, WaitForFlag(&log, &flag));
    EXPECT_EQ(log, (Log{"flag seen"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutineToEnd) {
    RoutineHandle child = s.StartRoutine(nullptr, Child(&log, &live, "worker", 2));
    s.StartRoutine(nullptr, AwaitsOther(&log, child));
    s.Tick(1);
    EXPECT_EQ(log, (Log{"worker begins"}));
    s.Tick(2);  // the worker ends in this tick; the waiter sees it on the next one
    s.Tick(2.01);
    EXPECT_EQ(log, (Log{"worker begins", "worker ends", "other ended"}));
}

TEST_F(RoutineTest, StartWithDestroyedOwnerOrFinishingAtOnce) {
    RoutineHandle h = s.StartRoutine(nullptr, Immediate(&log));
    EXPECT_EQ(log, (Log{"ran"}));
    EXPECT_FALSE(h.IsRunning());

    // Destroyed this frame: the memory is still there, but the object is gone for everyone.
    log.clear();
    Scene scene;
    GameObject* go = scene.CreateRoot("Gone");
    GameObject::Destroy(go);
    // Calling Waits only creates the suspended routine. With a destroyed owner StartRoutine does
    // not run even the part before the first wait, so neither the log nor the Tracker count
    // changes.
    RoutineHandle never = s.StartRoutine(go, Waits(&log, &live));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(never.IsRunning());
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, ResumesInterleaveWithTimedCallsInDueOrder) {
    s.Invoke(nullptr, "call@1", 1, [&] { log.push_back("call@1"); });
    s.StartRoutine(nullptr, Child(&log, &live, "r", 0.5));
    s.Invoke(nullptr, "call@0.5", 0.5f, [&] { log.push_back("call@0.5"); });
    // Drops the "r begins" entry that StartRoutine has already logged.
    log.clear();
    s.Tick(2);
    EXPECT_EQ(log, (Log{"r ends", "call@0.5", "call@1"}));
}

}  // namespace
