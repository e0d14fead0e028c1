#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace Platform {

// Named timed calls per owner, and the routines that wait and resume. Main thread only.
//
// The loop calls SetTime(Time::time()) at the start of a frame (so calls scheduled by input
// handlers count their delay from this frame), Tick(Time::time()) at its scheduler step, and
// EndOfFrame() after rendering.
//
// Order: due calls and routine resumptions run in due-time order, ties in the order they were
// scheduled. Anything scheduled while a Tick runs — even with a delay of 0, and a repeating
// call re-armed by the Tick itself — runs in the NEXT Tick at the earliest, so a callback that
// reschedules itself cannot spin a frame forever.
//
// An owner is held by handle: once it is destroyed its calls are dropped and its routines are
// destroyed at their next resume point without running further. A null owner means the call
// belongs to nobody and is never dropped.
class Scheduler {
public:
    static Scheduler& Instance();

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- timed calls ---
    // Several calls of one name on one owner may coexist; cancelling the name removes them all.
    void Invoke(Object* owner, std::string name, float delay, std::function<void()> fn);
    // First call after `delay`, then every `interval` seconds (at most once per Tick).
    void InvokeRepeating(Object* owner, std::string name, float delay, float interval, std::function<void()> fn);
    void CancelInvoke(Object* owner, const std::string& name);
    // Every timed call of the owner (routines are stopped with StopAllRoutines).
    void CancelInvoke(Object* owner);
    bool IsInvoking(Object* owner, const std::string& name) const;
    bool IsInvoking(Object* owner) const;

    // --- routines ---
    // Runs the routine at once up to its first wait. A routine that ends without waiting
    // gives a handle that already reads as not running.
    RoutineHandle StartRoutine(Object* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(Object* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RoutineCount() const { return routines_.size(); }

    // --- the loop's side ---
    // Time that delays are counted from (never goes backwards).
    void SetTime(double now);
    double Now() const { return now_; }
    // Runs everything due at `now` (see the order above).
    void Tick(double now);
    // Resumes the routines waiting for the end of the frame.
    void EndOfFrame();
    // When the next timed call or routine is due, if any (lets an idle real-time loop sleep).
    std::optional<double> NextDueTime() const;
    bool HasEndOfFrameWaiters() const { return !endOfFrame_.empty(); }

    // Drops every call and routine and starts time at 0 again (tests, restart).
    void Reset();

private:
    friend struct RoutineSecondsAwaiter;
    friend struct RoutineUntilAwaiter;
    friend struct RoutineEndOfFrameAwaiter;

    struct Key {
        double due;
        uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    struct Entry {
        Handle<Object> owner;
        bool hasOwner = false;
        std::string name;
        std::function<void()> fn;
        double interval = -1;  // >= 0: repeating
        // Routine resumption instead of a call.
        uint64_t routineId = 0;
        std::coroutine_handle<> resume;
        std::function<bool()> until;  // re-checked every tick when set

        bool OwnedBy(const Object* o) const { return hasOwner ? (o && owner.Get() == o) : o == nullptr; }
        bool OwnerGone() const { return hasOwner && !owner; }
    };
    struct RoutineState {
        Routine root;
        Handle<Object> owner;
        bool hasOwner = false;
        bool running = false;
        bool stopRequested = false;
    };

    void Schedule(double due, Entry entry);
    // Called by the awaiters of a running routine.
    void WaitSeconds(uint64_t routineId, std::coroutine_handle<> h, double seconds);
    void WaitUntilTrue(uint64_t routineId, std::coroutine_handle<> h, std::function<bool()> predicate);
    void WaitEndOfFrame(uint64_t routineId, std::coroutine_handle<> h);

    void RunEntry(Entry& entry, const Key& key);
    // Resumes one frame of a routine; destroys the routine when it ended, was stopped or its owner died.
    void Resume(uint64_t routineId, std::coroutine_handle<> h);
    void DestroyRoutine(uint64_t routineId);
    void DropRoutineEntries(uint64_t routineId);
    void SweepDeadOwners();
    bool RoutineOwnerGone(const RoutineState& s) const { return s.hasOwner && !s.owner; }

    double now_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t nextRoutineId_ = 1;
    bool ticking_ = false;
    std::map<Key, Entry> queue_;
    std::unordered_map<uint64_t, std::unique_ptr<RoutineState>> routines_;
    std::vector<std::pair<uint64_t, std::coroutine_handle<>>> endOfFrame_;
    // The call being run, so that it can cancel itself (or be cancelled) during its callback.
    const Entry* running_ = nullptr;
    bool runningCancelled_ = false;
};

}  // namespace Platform
