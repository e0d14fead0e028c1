#include "platform/time/Scheduler.h"
#include "platform/engine/EngineServices.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
// Delays mostly arrive as float (0.1f is 0.100000001): taken to the microsecond, a call
// "after 0.1 s" is due at 0.1 s of the double clock, not a tick later.
double SafeDelay(double d) {
    if (!std::isfinite(d) || d <= 0) return 0;
    return std::round(d * 1e6) / 1e6;
}
}  // namespace

Scheduler& Scheduler::Instance() { return EngineServices::Get().scheduler; }

Scheduler::~Scheduler() { Reset(); }

void Scheduler::Schedule(double due, Entry entry) {
    // To the microsecond as well: 0.1 + 0.05 is 0.15000000000000002 in doubles.
    due = std::round(due * 1e6) / 1e6;
    queue_.emplace(Key{due, nextSeq_++}, std::move(entry));
}

// --- timed calls ---

void Scheduler::Invoke(Object* owner, std::string name, float delay, std::function<void()> fn) {
    if (!fn) return;
    Entry e;
    e.owner = Handle<Object>(owner);
    e.hasOwner = owner != nullptr;
    e.name = std::move(name);
    e.fn = std::move(fn);
    Schedule(now_ + SafeDelay(delay), std::move(e));
}

void Scheduler::InvokeRepeating(Object* owner, std::string name, float delay, float interval,
                                std::function<void()> fn) {
    if (!fn) return;
    Entry e;
    e.owner = Handle<Object>(owner);
    e.hasOwner = owner != nullptr;
    e.name = std::move(name);
    e.fn = std::move(fn);
    e.interval = SafeDelay(interval);
    Schedule(now_ + SafeDelay(delay), std::move(e));
}

void Scheduler::CancelInvoke(Object* owner, const std::string& name) {
    std::erase_if(queue_, [&](const auto& kv) {
        const Entry& e = kv.second;
        return e.routineId == 0 && e.OwnedBy(owner) && e.name == name;
    });
    if (running_ && running_->OwnedBy(owner) && running_->name == name) runningCancelled_ = true;
}

void Scheduler::CancelInvoke(Object* owner) {
    std::erase_if(queue_, [&](const auto& kv) { return kv.second.routineId == 0 && kv.second.OwnedBy(owner); });
    if (running_ && running_->OwnedBy(owner)) runningCancelled_ = true;
}

bool Scheduler::IsInvoking(Object* owner, const std::string& name) const {
    // A repeating call stays invoking during its own callback unless it cancelled itself.
    if (running_ && running_->interval >= 0 && !runningCancelled_ && running_->OwnedBy(owner) && running_->name == name)
        return true;
    return std::any_of(queue_.begin(), queue_.end(), [&](const auto& kv) {
        const Entry& e = kv.second;
        return e.routineId == 0 && e.OwnedBy(owner) && e.name == name;
    });
}

bool Scheduler::IsInvoking(Object* owner) const {
    if (running_ && running_->interval >= 0 && !runningCancelled_ && running_->OwnedBy(owner)) return true;
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const auto& kv) { return kv.second.routineId == 0 && kv.second.OwnedBy(owner); });
}

// --- routines ---

RoutineHandle Scheduler::StartRoutine(Object* owner, Routine routine) {
    if (routine.Done()) return {};
    const uint64_t id = nextRoutineId_++;
    auto& p = routine.h_.promise();
    p.routineId = id;
    p.scheduler = this;
    auto state = std::make_unique<RoutineState>();
    state->owner = Handle<Object>(owner);
    state->hasOwner = owner != nullptr;
    std::coroutine_handle<> h = routine.h_;
    state->root = std::move(routine);
    routines_.emplace(id, std::move(state));
    Resume(id, h);
    return {id, this};
}

void Scheduler::StopRoutine(RoutineHandle handle) {
    if (handle.scheduler == this) DestroyRoutine(handle.id);
}

void Scheduler::StopAllRoutines(Object* owner) {
    std::vector<uint64_t> ids;
    for (const auto& [id, s] : routines_)
        if (s->hasOwner ? (owner && s->owner.Get() == owner) : owner == nullptr) ids.push_back(id);
    for (uint64_t id : ids) DestroyRoutine(id);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    if (handle.scheduler != this) return false;
    auto it = routines_.find(handle.id);
    return it != routines_.end() && !it->second->stopRequested && !RoutineOwnerGone(*it->second);
}

void Scheduler::WaitSeconds(uint64_t routineId, std::coroutine_handle<> h, double seconds) {
    Entry e;
    e.routineId = routineId;
    e.resume = h;
    Schedule(now_ + SafeDelay(seconds), std::move(e));
}

void Scheduler::WaitUntilTrue(uint64_t routineId, std::coroutine_handle<> h, std::function<bool()> predicate) {
    Entry e;
    e.routineId = routineId;
    e.resume = h;
    e.until = std::move(predicate);
    Schedule(now_, std::move(e));
}

void Scheduler::WaitEndOfFrame(uint64_t routineId, std::coroutine_handle<> h) {
    endOfFrame_.emplace_back(routineId, h);
}

void Scheduler::Resume(uint64_t routineId, std::coroutine_handle<> h) {
    auto it = routines_.find(routineId);
    if (it == routines_.end()) return;
    RoutineState& s = *it->second;  // heap-held: stays put while other routines are added
    if (s.running) return;          // never re-enter a running frame
    if (s.stopRequested || RoutineOwnerGone(s)) {
        DestroyRoutine(routineId);
        return;
    }
    s.running = true;
    h.resume();
    s.running = false;
    if (s.root.Done() || s.stopRequested) DestroyRoutine(routineId);
}

void Scheduler::DestroyRoutine(uint64_t routineId) {
    auto it = routines_.find(routineId);
    if (it == routines_.end()) return;
    if (it->second->running) {
        // It is on the stack right now: free it when it reaches its next wait.
        it->second->stopRequested = true;
        return;
    }
    std::unique_ptr<RoutineState> state = std::move(it->second);
    routines_.erase(it);
    DropRoutineEntries(routineId);
    // Destroying the frames runs the routine's destructors, which may call back into us:
    // by now nothing of it is left in our tables.
    state.reset();
}

void Scheduler::DropRoutineEntries(uint64_t routineId) {
    std::erase_if(queue_, [&](const auto& kv) { return kv.second.routineId == routineId; });
    std::erase_if(endOfFrame_, [&](const auto& p) { return p.first == routineId; });
}

// --- the loop's side ---

void Scheduler::SetTime(double now) {
    if (std::isfinite(now) && now > now_) now_ = now;
}

void Scheduler::SweepDeadOwners() {
    std::erase_if(queue_, [](const auto& kv) { return kv.second.routineId == 0 && kv.second.OwnerGone(); });
    std::vector<uint64_t> dead;
    for (const auto& [id, s] : routines_)
        if (!s->running && RoutineOwnerGone(*s)) dead.push_back(id);
    for (uint64_t id : dead) DestroyRoutine(id);
}

void Scheduler::Tick(double now) {
    if (ticking_) return;
    ticking_ = true;
    SetTime(now);
    SweepDeadOwners();
    // Only what is due now and was scheduled before this Tick runs: everything scheduled by
    // the callbacks below gets a later sequence number and is not in this list.
    std::vector<Key> due;
    for (const auto& [key, entry] : queue_) {
        if (key.due > now_) break;
        due.push_back(key);
    }
    for (const Key& key : due) {
        auto node = queue_.extract(key);
        if (node.empty()) continue;  // cancelled by an earlier callback
        RunEntry(node.mapped(), key);
    }
    ticking_ = false;
}

void Scheduler::RunEntry(Entry& e, const Key& key) {
    if (e.routineId != 0) {
        if (e.until) {
            auto it = routines_.find(e.routineId);
            if (it == routines_.end()) return;
            if (it->second->stopRequested || RoutineOwnerGone(*it->second)) {
                DestroyRoutine(e.routineId);
                return;
            }
            if (!e.until()) {
                Schedule(now_, std::move(e));  // look again next Tick
                return;
            }
        }
        Resume(e.routineId, e.resume);
        return;
    }
    if (e.OwnerGone()) return;
    running_ = &e;
    runningCancelled_ = false;
    e.fn();
    running_ = nullptr;
    if (e.interval >= 0 && !runningCancelled_ && !e.OwnerGone()) Schedule(key.due + e.interval, std::move(e));
}

void Scheduler::EndOfFrame() {
    if (endOfFrame_.empty()) return;
    // Routines that wait for the end of the frame again from here wait for the next frame's end.
    auto waiting = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (const auto& [id, h] : waiting) Resume(id, h);
}

std::optional<double> Scheduler::NextDueTime() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.due;
}

void Scheduler::Reset() {
    queue_.clear();
    endOfFrame_.clear();
    std::vector<uint64_t> ids;
    for (const auto& [id, s] : routines_) ids.push_back(id);
    for (uint64_t id : ids) DestroyRoutine(id);
    now_ = 0;
}

}  // namespace Platform
