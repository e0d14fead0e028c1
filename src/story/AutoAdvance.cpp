/*
 * Moves the story on by itself after a reading pause. OnLineShown turns the line's length into a
 * delay and schedules one named call under the owner; that call asks advance_ to go on and
 * reschedules itself while the answer is false. Attach has to come first, since without an owner
 * nothing is scheduled.
 */
#include "story/AutoAdvance.h"

#include <algorithm>

#include "platform/time/Scheduler.h"

namespace Quillora::GamePlay {

void AutoAdvance::Attach(Platform::Object* owner, std::function<bool()> advance) {
    // Runs before owner_ changes, because Cancel looks the call up under the current owner.
    Cancel();
    owner_ = owner;
    advance_ = std::move(advance);
}

float AutoAdvance::DelayFor(size_t characters, float speed) {
    // Clamped here too, as a caller may pass its own speed and 0 would divide by zero. 50
    // characters take 1.2 + 2 = 3.2 s at speed 1 and 1.6 s at speed 2.
    const float s = std::clamp(speed, MIN_SPEED, MAX_SPEED);
    return (BASE_DELAY + PER_CHARACTER * static_cast<float>(characters)) / s;
}

size_t AutoAdvance::Characters(const std::string& utf8) {
    // Continuation bytes (10xxxxxx) do not start a character.
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void AutoAdvance::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) Cancel();
}

void AutoAdvance::SetSpeed(float speed) { speed_ = std::clamp(speed, MIN_SPEED, MAX_SPEED); }

void AutoAdvance::OnLineShown(bool plainStep, size_t characters) {
    Cancel();
    if (!enabled_ || !plainStep) return;
    Schedule(DelayFor(characters, speed_));
}

void AutoAdvance::Cancel() {
    if (owner_) Platform::Scheduler::Instance().CancelInvoke(owner_, INVOKE_ADVANCE);
}

void AutoAdvance::Pause() { SetEnabled(false); }

bool AutoAdvance::Pending() const {
    return owner_ && Platform::Scheduler::Instance().IsInvoking(owner_, INVOKE_ADVANCE);
}

void AutoAdvance::Schedule(float delay) {
    if (!owner_) return;
    // The owner's timed calls are dropped with it, so `this` (a member of the owner) is alive
    // whenever this runs.
    Platform::Scheduler::Instance().Invoke(owner_, INVOKE_ADVANCE, delay, [this] {
        if (!enabled_) return;
        if (!advance_ || !advance_()) Schedule(RETRY_DELAY);
    });
}

}  // namespace Quillora::GamePlay
