#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {

class Object;
class Tween;

// Owns and plays every tween. Main thread only; the loop calls Tick(Time::deltaTime()).
// A tween created during a Tick first moves in the next Tick. A tween whose target was
// destroyed is dropped silently: no setter call, no callback.
class TweenManager {
public:
    static TweenManager& Instance();

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Animates a value from wherever it is when the tween starts to `endValue`.
    // `target` (may be null) is what Kill/IsTweening match and whose death drops the tween;
    // the getter and setter are never called once it is destroyed.
    TweenHandle To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
                   float duration);
    TweenHandle To(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                   Vector2 endValue, float duration);
    TweenHandle To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                   Vector3 endValue, float duration);
    TweenHandle To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                   float duration);
    Sequence NewSequence();

    // Advances every playing tween by `deltaTime` game seconds.
    void Tick(double deltaTime);

    // Ends the tweens of `target` (a tween of a component counts as one of its game object);
    // with complete = true each jumps to its end first. Returns how many were ended.
    int Kill(Object* target, bool complete = false);
    int KillAll(Object* target) { return Kill(target, false); }
    // Ends every tween (no callbacks but OnKill).
    void KillAll();
    int Pause(Object* target);
    int Play(Object* target);
    bool IsTweening(Object* target) const;
    // Something is playing, so the loop must keep rendering.
    bool HasActiveTweens() const;
    size_t ActiveCount() const;

    // The ease of a new tween when none is set. Sequences themselves play linearly.
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // Drops every tween without callbacks (tests, restart).
    void Reset();

    // Registers a tween built elsewhere (the shortcuts use To; this is for new tween kinds).
    TweenHandle Add(std::shared_ptr<Tween> tween, Object* target);

private:
    bool Matches(const Tween& t, const Object* target) const;
    void Compact();

    std::vector<std::shared_ptr<Tween>> tweens_;
    bool ticking_ = false;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace Platform
