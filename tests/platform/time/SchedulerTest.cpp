/*
 * Checks delayed and repeating calls by ticking a Scheduler at chosen absolute times and comparing
 * what ran. A call is registered under an owner, which may be null, and a name; Tick runs the
 * calls that are due, and cancelling works by owner alone or by owner and name. Callbacks made by
 * the fixture's Note write to one log, so the order of entries is the order of execution. Owners
 * are locals of the test bodies and therefore die before the fixture's scheduler does.
 */
#include "platform/time/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

using namespace Platform;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler s;  // a private instance: nothing leaks between tests
    std::vector<std::string> log;
    // The callback keeps its own copy of the text but points at the fixture, so it must not run
    // after the fixture is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SchedulerTest, RunsDueCallsInDueOrderWithTiesInSchedulingOrder) {
    Object owner;
    s.Invoke(&owner, "c", 0.3f, Note("c"));
    s.Invoke(&owner, "a", 0.1f, Note("a"));
    s.Invoke(&owner, "b", 0.2f, Note("b"));
    s.Invoke(nullptr, "a2", 0.1f, Note("a2"));
    s.Invoke(&owner, "z", 0.0f, Note("z"));

    struct Step {
        double now;
        std::vector<std::string> ran;
    };
    // The zero-delay "z" waits for the first tick and does not run inside Invoke. "a" and "a2" are
    // both due at 0.1 and run in the order they were scheduled, although their owners differ.
    const Step steps[] = {
        {0.0, {"z"}}, {0.05, {}}, {0.1, {"a", "a2"}}, {0.5, {"b", "c"}},  // one late tick still runs them in due order
        {9.0, {}},
    };
    for (const auto& step : steps) {
        log.clear();
        s.Tick(step.now);
        EXPECT_EQ(log, step.ran) << "at " << step.now;
    }
}

TEST_F(SchedulerTest, CallsScheduledDuringTickRunNextTickEvenWithZeroDelay) {
    Object owner;
    // The callback runs at 0.1, so "zero" is due at 0.1 and "later" at 0.15. "zero" is already due
    // but still waits for the next tick; otherwise a callback that reschedules itself with no
    // delay could keep one tick running forever.
    s.Invoke(&owner, "first", 0.1f, [&] {
        log.push_back("first");
        s.Invoke(&owner, "zero", 0, Note("zero"));
        s.Invoke(&owner, "later", 0.05f, Note("later"));
    });
    s.Invoke(&owner, "second", 0.1f, Note("second"));
    s.Tick(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    s.Tick(0.11);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "zero"}));
    s.Tick(0.15);
    EXPECT_EQ(log.back(), "later");
}

TEST_F(SchedulerTest, CallbacksMayCancelLaterCallsOfTheSameTick) {
    Object owner, other;
    // The victim is already due when this runs, so the cancellation has to take effect inside the
    // tick under way. The survivor shares the victim's owner and due time but not its name.
    s.Invoke(&owner, "canceller", 0.1f, [&] {
        log.push_back("canceller");
        s.CancelInvoke(&other, "victim");
    });
    s.Invoke(&other, "victim", 0.1f, Note("victim"));
    s.Invoke(&other, "survivor", 0.1f, Note("survivor"));
    s.Tick(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"canceller", "survivor"}));
}

TEST_F(SchedulerTest, CancelByNameRemovesEveryCallOfThatNameOnlyForThatOwner) {
    Object a, b;
    s.Invoke(&a, "hide", 1, Note("a.hide1"));
    s.Invoke(&a, "hide", 2, Note("a.hide2"));
    s.InvokeRepeating(&a, "hide", 0.5f, 0.5f, Note("a.hideRepeat"));
    s.Invoke(&a, "show", 1, Note("a.show"));
    s.Invoke(&b, "hide", 1, Note("b.hide"));
    EXPECT_TRUE(s.IsInvoking(&a, "hide"));

    s.CancelInvoke(&a, "hide");
    EXPECT_FALSE(s.IsInvoking(&a, "hide"));
    EXPECT_TRUE(s.IsInvoking(&a, "show"));
    EXPECT_TRUE(s.IsInvoking(&b, "hide"));
    // Late enough for everything scheduled above to be due, the repeating call included, so a call
    // that escaped the cancellation would show in the log.
    s.Tick(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a.show", "b.hide"}));
}

TEST_F(SchedulerTest, CancelAllOfAnOwnerLeavesOthers) {
    Object a, b;
    s.Invoke(&a, "x", 1, Note("a.x"));
    s.InvokeRepeating(&a, "y", 1, 1, Note("a.y"));
    s.Invoke(&b, "x", 1, Note("b.x"));
    s.CancelInvoke(&a);
    EXPECT_FALSE(s.IsInvoking(&a));
    s.Tick(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b.x"}));
}

TEST_F(SchedulerTest, RepeatingKeepsItsCadenceAndRunsAtMostOncePerTick) {
    Object owner;
    int n = 0;
    s.InvokeRepeating(&owner, "tick", 0.5f, 1.0f, [&] { ++n; });
    struct Step {
        double now;
        int count;
    };
    // The due times stay on the grid 0.5, 1.5, 2.5, 3.5, 4.5. At 4.6 the last three are
    // outstanding, and the ticks at 4.6, 4.7 and 4.8 run one each. The next is due at 5.5, so 4.9
    // runs nothing.
    const Step steps[] = {{0.4, 0}, {0.5, 1}, {1.4, 1},
                          {1.5, 2}, {2.0, 2}, {4.6, 3},  // three periods late: one run per tick, catching up
                          {4.7, 4}, {4.8, 5}, {4.9, 5}};
    for (const auto& step : steps) {
        s.Tick(step.now);
        EXPECT_EQ(n, step.count) << "at " << step.now;
    }
    EXPECT_TRUE(s.IsInvoking(&owner, "tick"));
}

TEST_F(SchedulerTest, RepeatingCallCanCancelItselfFromItsCallback) {
    Object owner;
    int n = 0;
    s.InvokeRepeating(&owner, "r", 0, 0.1f, [&] {
        // A repeating call still counts as pending while its own callback runs, which is what lets
        // the callback find and cancel itself.
        EXPECT_TRUE(s.IsInvoking(&owner, "r"));
        if (++n == 3) s.CancelInvoke(&owner, "r");
    });
    for (int i = 0; i < 10; ++i) s.Tick(i * 0.1);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(s.IsInvoking(&owner, "r"));
}

TEST_F(SchedulerTest, DestroyedOwnerDropsItsCallsButNotOwnerlessOnes) {
    auto owner = std::make_unique<Object>();
    auto other = std::make_unique<Object>();
    s.Invoke(owner.get(), "once", 1, Note("once"));
    s.InvokeRepeating(owner.get(), "rep", 0, 0.5f, Note("rep"));
    s.Invoke(nullptr, "global", 1, Note("global"));
    s.Invoke(other.get(), "other", 1, Note("other"));
    s.Tick(0);
    EXPECT_EQ(log, (std::vector<std::string>{"rep"}));

    // Kept only as an address to ask about after the object is gone.
    Object* raw = owner.get();
    owner.reset();
    // A new object may reuse the address; it must not inherit the dead owner's calls.
    auto reused = std::make_unique<Object>();
    EXPECT_FALSE(s.IsInvoking(raw, "once"));
    s.Tick(2);
    EXPECT_EQ(log, (std::vector<std::string>{"rep", "global", "other"}));
    // An empty queue shows that the dead owner's repeating call was dropped and not just skipped.
    EXPECT_FALSE(s.NextDueTime().has_value());
}

TEST_F(SchedulerTest, OwnerDestroyedByItsOwnRepeatingCallbackIsNotRearmed) {
    auto owner = std::make_unique<Object>();
    int n = 0;
    s.InvokeRepeating(owner.get(), "r", 0, 0.1f, [&] {
        ++n;
        // The owner dies while its call is running, and the call must not be armed again
        // afterwards. If it were, the tick at 1 would run it a second time.
        owner.reset();
    });
    s.Tick(0);
    s.Tick(1);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(s.NextDueTime().has_value());
}

TEST_F(SchedulerTest, DelaysCountFromTheFrameTimeSetByTheLoop) {
    Object owner;
    s.Tick(10);
    // SetTime moves the base for new delays without running anything. "x" is therefore due at 10.5
    // + 1 = 11.5 and not at 11, as it would be if counted from the last tick.
    s.SetTime(10.5);  // a new frame began; input handlers schedule from here
    s.Invoke(&owner, "x", 1, Note("x"));
    s.Tick(11.4);
    EXPECT_TRUE(log.empty());
    s.Tick(11.5);
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    ASSERT_FALSE(s.NextDueTime());
    s.Invoke(&owner, "y", 2, Note("y"));
    EXPECT_DOUBLE_EQ(*s.NextDueTime(), 13.5);
}

}  // namespace
