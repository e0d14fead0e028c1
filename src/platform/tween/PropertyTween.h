/*
 * Animates a single value between two end points, using overloads for the arithmetic of each value
 * type. The end points are settled either early by From, which reads the current value and writes
 * the start at once, or by Startup, which reads the value as it stands then. Apply turns a loop
 * time and loop index into an eased value for the setter and reads nothing back.
 */
#pragma once

#include <functional>
#include <utility>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Platform {

// Arithmetic the tweens need on each animatable value type.
namespace TweenMath {
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Scale(float a, float s) { return a * s; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
inline Vector2 Scale(Vector2 a, float s) { return a * s; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
inline Vector3 Scale(Vector3 a, float s) { return a * s; }
// All four channels take part unclamped, so alpha animates too and a difference may be negative.
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
}  // namespace TweenMath

// Animates one value through a getter and a setter. The setter is never called once the
// target is destroyed, so it may capture the target by raw pointer.
template <class T>
class PropertyTween : public Tween {
public:
    PropertyTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          endValue_(endValue),
          duration_(SecondsFromFloat(duration)) {}

    double LoopDuration() const override { return duration_ > 0 ? duration_ : 0; }

    // Swaps the roles: the constructor's value becomes the start and the current value the end.
    // With current 10 and value 4 it runs from 4 to 10, or from 14 to 10 if relative, which must
    // therefore be set beforehand.
    void From() override {
        if (started || fromSet_ || !TargetsAlive() || !getter_) return;
        T current = getter_();
        start_ = relative ? TweenMath::Add(current, endValue_) : endValue_;
        end_ = current;
        fromSet_ = true;
        if (setter_) setter_(start_);
    }

    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void Startup() override {
        // After From the end points are fixed; reading again would pick up the start it wrote.
        if (fromSet_ || !TargetsAlive() || !getter_) return;
        start_ = getter_();
        end_ = relative ? TweenMath::Add(start_, endValue_) : endValue_;
    }

    void Apply(double loopTime, long long loopIndex) override {
        if (!TargetsAlive() || !setter_) return;
        const double d = LoopDuration();
        // A tween without length counts as fully played, which also avoids a division by zero.
        float frac = d > 0 ? static_cast<float>(loopTime / d) : 1.f;
        const bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
        const float e = Evaluate(ease, backwards ? 1.f - frac : frac);
        T from = start_, to = end_;
        // Each pass continues where the last one ended: for 10 to 15, loop index 2 shifts by 10
        // and runs from 20 to 25.
        if (loopType == LoopType::Incremental && loopIndex > 0) {
            T shift = TweenMath::Scale(TweenMath::Sub(end_, start_), static_cast<float>(loopIndex));
            from = TweenMath::Add(start_, shift);
            to = TweenMath::Add(end_, shift);
        }
        // The end points are set exactly, so a finished tween leaves exactly its end value.
        if (e == 0.f) setter_(from);
        else if (e == 1.f) setter_(to);
        else setter_(TweenMath::Add(from, TweenMath::Scale(TweenMath::Sub(to, from), e)));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T endValue_;
    double duration_;
    T start_{};
    T end_{};
    bool fromSet_ = false;
};

}  // namespace Platform
