/*
 * Gives callers access to a tween through a weak pointer, which is checked again on each call. A
 * tween that is gone or marked killed turns setters into no-ops and makes queries return false or
 * 0. Settings are refused once the parent sequence has started, while kill, pause and play are
 * refused for as long as a parent is set. Callbacks and the target can be replaced at any point of
 * the tween's life.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Object.h"
#include "platform/tween/SequenceTween.h"

namespace Platform {

// The killed test is needed besides the weak pointer: a killed tween stays in memory while the
// manager's list or a running Tick still holds it.
std::shared_ptr<Tween> TweenHandle::Lock() const {
    auto t = tween_.lock();
    return t && !t->killed ? t : nullptr;
}

Tween* TweenHandle::Get() const {
    auto t = tween_.lock();
    // The manager or a sequence holds the tween too, so the raw pointer outlives this call.
    return t && !t->killed ? t.get() : nullptr;
}

// Tests the parent's start only. Setters that must also come before the tween's own start check
// that themselves.
Tween* TweenHandle::Settable() const {
    Tween* t = Get();
    if (t && t->parent && t->parent->started) return nullptr;
    return t;
}

Tween* TweenHandle::Controllable() const {
    Tween* t = Get();
    return t && !t->parent ? t : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = Settable()) t->ease = ease;
    return *this;
}

// The delay is rounded to the microsecond, and negative or non-finite input becomes 0.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = Settable(); t && !t->started) t->delay = SecondsFromFloat(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (auto* t = Settable(); t && !t->started) {
        // Any negative count means endless and 0 means once: -5 is stored as -1, 0 as 1.
        t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        // Inside a sequence an endless tween plays once.
        if (t->parent && t->loops < 0) t->loops = 1;
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto* t = Settable(); t && !t->started) t->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::From() {
    if (auto* t = Settable(); t && !t->started) t->From();
    return *this;
}

// Null clears hasTarget, so the tween no longer matches Kill(target) and no longer ends with an
// object.
TweenHandle& TweenHandle::SetTarget(Object* target) {
    if (auto* t = Get()) {
        t->target = Handle<Object>(target);
        t->hasTarget = target != nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (auto* t = Get()) t->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto* t = Get()) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* t = Get()) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
    if (auto* t = Get()) t->onKill = std::move(fn);
    return *this;
}

// Holds a shared pointer throughout, since callbacks may release the other owners. With a dead
// target the tween is dropped, because completing it would still apply values to that target.
void TweenHandle::Kill(bool complete) {
    if (auto t = Lock(); t && !t->parent) {
        if (!t->TargetsAlive()) t->Drop();
        else t->Kill(complete);
    }
}

void TweenHandle::Complete() { Kill(true); }

void TweenHandle::Pause() {
    if (auto* t = Controllable()) t->paused = true;
}

void TweenHandle::Play() {
    if (auto* t = Controllable()) t->paused = false;
}

bool TweenHandle::IsActive() const { return Get() != nullptr; }

bool TweenHandle::IsPlaying() const {
    auto* t = Get();
    if (!t) return false;
    // A nested tween stands still when a sequence above it is paused, so the whole parent chain is
    // checked.
    for (const Tween* p = t; p; p = p->parent)
        if (p->paused) return false;
    return true;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    auto* t = Get();
    if (!t) return 0;
    double played = t->position - t->delay;
    if (played <= 0) return 0;
    const double d = t->LoopDuration();
    // With delay 0.5, three loops of 2 s and position 5, played is 4.5, below the cap of 6. The
    // current loop is 2, so the time within it is 4.5 - 4 = 0.5.
    if (t->loops >= 0) played = std::min(played, d * t->loops);
    if (!includeLoops && d > 0) {
        double inLoop = played - d * static_cast<double>(t->CurrentLoop());
        return static_cast<float>(std::clamp(inLoop, 0.0, d));
    }
    return static_cast<float>(played);
}

float TweenHandle::Duration(bool includeLoops) const {
    auto* t = Get();
    if (!t) return 0;
    if (!includeLoops) return static_cast<float>(t->LoopDuration());
    if (t->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(t->LoopDuration() * t->loops);
}

// The zero-based index of the current loop equals the loops already finished: 4.5 s into 2 s loops
// gives 2.
int TweenHandle::CompletedLoops() const {
    auto* t = Get();
    if (!t || !t->started) return 0;
    return static_cast<int>(t->CurrentLoop());
}

}  // namespace Platform
