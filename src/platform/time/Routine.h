#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Platform {

class Scheduler;

// What a routine can wait for. Each resumes the routine from the scheduler's Tick (or, for
// WaitForEndOfFrame, from the loop's end-of-frame hook), never in the middle of other code.
struct WaitForSeconds {
    double seconds = 0;  // game seconds; 0 or less waits for the next tick
};
// Checked at once and then once per tick; resumes on the first tick it holds.
struct WaitUntil {
    std::function<bool()> predicate;
};
struct NextFrame {};
// After the frame has been rendered (screenshots, render-target reads).
struct WaitForEndOfFrame {};

// Identifies a started routine. Reads as not running once it ended or was stopped.
struct RoutineHandle {
    uint64_t id = 0;
    Scheduler* scheduler = nullptr;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;
};

// A routine: a C++20 coroutine returning Routine, that co_awaits the waits above, another
// Routine (which runs at once, nested, until it ends) or a RoutineHandle (until that routine ends).
// It does not run until given to Scheduler::StartRoutine, which owns it from then on.
//
//     Routine Blink(Image* img) { for (;;) { img->SetEnabled(!img->enabled()); co_await WaitForSeconds{0.5}; } }
//     Scheduler::Instance().StartRoutine(this, Blink(image));
//
// Lifetimes: arguments are copied into the routine's frame, so pass values or handles. A
// capturing lambda that is a coroutine keeps its captures in the lambda object, not the frame:
// do not start one from a temporary lambda; write a member or free function instead.
struct RoutinePromise;

class Routine {
public:
    using promise_type = RoutinePromise;
    using handle_type = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }

private:
    friend class Scheduler;
    friend struct RoutinePromise;
    friend struct RoutineNestedAwaiter;
    explicit Routine(handle_type h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    handle_type h_;
};

// The awaiters below are the routine machinery; routine code only writes `co_await X{...}`.
struct RoutineFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};
struct RoutineSecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};
struct RoutineUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};
struct RoutineEndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};
// Runs the child at once inside the parent's routine; the parent goes on when it ends.
// The awaiter lives in the parent's frame and owns the child's frame until then.
struct RoutineNestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    std::coroutine_handle<> await_suspend(Routine::handle_type parent) noexcept;
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    // The started routine this frame belongs to (nested frames share their root's id).
    uint64_t routineId = 0;
    Scheduler* scheduler = nullptr;
    // The parent frame waiting for this one, if nested.
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Routine::handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    RoutineFinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    RoutineSecondsAwaiter await_transform(WaitForSeconds w) { return {w.seconds}; }
    RoutineSecondsAwaiter await_transform(NextFrame) { return {0}; }
    RoutineUntilAwaiter await_transform(WaitUntil w) { return {std::move(w.predicate)}; }
    RoutineUntilAwaiter await_transform(RoutineHandle other) {
        return {[other] { return !other.IsRunning(); }};
    }
    RoutineEndOfFrameAwaiter await_transform(WaitForEndOfFrame) { return {}; }
    RoutineNestedAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
};

}  // namespace Platform
