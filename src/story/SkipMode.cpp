#include "story/SkipMode.h"

#include "platform/time/Scheduler.h"

namespace Quillora::GamePlay {

void SkipMode::Attach(Platform::Object* owner, std::function<bool()> advance) {
    Cancel();
    owner_ = owner;
    advance_ = std::move(advance);
}

void SkipMode::SetActive(bool on) {
    active_ = on;
    if (!on) Cancel();
}

bool SkipMode::OnStepShown(bool plainStep, bool readBefore) {
    Cancel();
    if (!active_) return false;
    if (!plainStep || !readBefore) SetActive(false);
    return active_;
}

void SkipMode::OnLineShown() {
    if (active_ && !Pending()) Schedule(STEP_DELAY);
}

void SkipMode::Cancel() {
    if (owner_) Platform::Scheduler::Instance().CancelInvoke(owner_, INVOKE_SKIP);
}

bool SkipMode::Pending() const { return owner_ && Platform::Scheduler::Instance().IsInvoking(owner_, INVOKE_SKIP); }

void SkipMode::Schedule(float delay) {
    if (!owner_) return;
    // Dropped with the owner, of which this is a member.
    Platform::Scheduler::Instance().Invoke(owner_, INVOKE_SKIP, delay, [this] {
        if (!active_) return;
        if (!advance_ || !advance_()) Schedule(RETRY_DELAY);
    });
}

}  // namespace Quillora::GamePlay
