#include "platform/time/Routine.h"

#include <exception>

#include "platform/time/Scheduler.h"

namespace Platform {

bool RoutineHandle::IsRunning() const { return scheduler && id != 0 && scheduler->IsRunning(*this); }

std::coroutine_handle<> RoutineFinalAwaiter::await_suspend(Routine::handle_type h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it; the root
    // stays suspended at its end so that the scheduler sees it done and frees it.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

void RoutineSecondsAwaiter::await_suspend(Routine::handle_type h) {
    auto& p = h.promise();
    p.scheduler->WaitSeconds(p.routineId, h, seconds);
}

void RoutineUntilAwaiter::await_suspend(Routine::handle_type h) {
    auto& p = h.promise();
    p.scheduler->WaitUntilTrue(p.routineId, h, std::move(predicate));
}

void RoutineEndOfFrameAwaiter::await_suspend(Routine::handle_type h) {
    auto& p = h.promise();
    p.scheduler->WaitEndOfFrame(p.routineId, h);
}

std::coroutine_handle<> RoutineNestedAwaiter::await_suspend(Routine::handle_type parent) noexcept {
    auto& cp = child.h_.promise();
    cp.routineId = parent.promise().routineId;
    cp.scheduler = parent.promise().scheduler;
    cp.continuation = parent;
    return child.h_;
}

void RoutinePromise::unhandled_exception() noexcept {
    // Exceptions never cross the engine's boundaries; one escaping a routine is a bug.
    std::terminate();
}

}  // namespace Platform
