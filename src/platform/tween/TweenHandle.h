#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Object;

// The caller's reference to a tween. It never owns the tween: once the tween ended (completed,
// killed, or its target destroyed) every call is a no-op and the queries read false/0.
// Settings return the handle so they chain:
//     Tweens::AnchorPosY(panel, 0, 0.3f).SetEase(Ease::InQuad).OnComplete([this] { Opened(); });
// Settings apply until the tween starts (after its delay); changing them later has no effect
// on what was already read, but callbacks may be replaced at any time.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(tween) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // count: number of plays (1 = once), -1 = endless.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Jump to the end value now and animate back to the current value.
    TweenHandle& From();
    // What Kill(target) / IsTweening(target) match; a shortcut sets it to the animated object.
    TweenHandle& SetTarget(Object* target);
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);
    // Fires whenever the tween ends through Kill or completion (not when its target died).
    TweenHandle& OnKill(std::function<void()> fn);

    // complete = true: jump to the end and fire OnComplete first. OnKill fires in both cases.
    void Kill(bool complete = false);
    // Jump to the end, fire OnComplete, end the tween.
    void Complete();
    void Pause();
    void Play();

    // Not yet ended.
    bool IsActive() const;
    // Active and not paused (also true during the delay).
    bool IsPlaying() const;
    // Seconds played, delay excluded; with includeLoops = false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or every loop (infinite for endless ones); delay excluded.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle& o) const { return Get() == o.Get(); }

    // The tween while it lives (for the tween core and sequences).
    std::shared_ptr<Tween> Lock() const;

protected:
    Tween* Get() const;
    // Settings of a nested tween belong to its sequence once that one started.
    Tween* Settable() const;
    // Kill, Complete, Pause and Play are the sequence's business for a nested tween.
    Tween* Controllable() const;
    std::weak_ptr<Tween> tween_;
};

}  // namespace Platform
