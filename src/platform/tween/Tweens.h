#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {

class Object;

// Shortcuts over TweenManager::Instance(), so component code can write its own one-liners:
//     TweenHandle Fade(CanvasGroup* g, float to, float d) {
//         return Tweens::Float(g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, d);
//     }
// The getter and setter are never called after `target` is destroyed, so capturing it by
// raw pointer is safe.
namespace Tweens {

TweenHandle Float(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration);
TweenHandle Vec2(Object* target, std::function<Platform::Vector2()> getter,
                 std::function<void(Platform::Vector2)> setter, Platform::Vector2 endValue, float duration);
TweenHandle Vec3(Object* target, std::function<Platform::Vector3()> getter,
                 std::function<void(Platform::Vector3)> setter, Platform::Vector3 endValue, float duration);
TweenHandle Rgba(Object* target, std::function<Platform::Color()> getter, std::function<void(Platform::Color)> setter,
                 Platform::Color endValue, float duration);
Platform::Sequence NewSequence();

}  // namespace Tweens
}  // namespace Platform
