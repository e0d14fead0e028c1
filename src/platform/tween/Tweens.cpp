/*
 * Passes typed getters and setters on to the shared TweenManager, which creates, owns and plays
 * the tweens. The returned handle may be discarded without stopping the tween. There is one
 * function per value type, and the type of its parameters selects the matching To overload.
 */
#include "platform/tween/Tweens.h"

#include <utility>

#include "platform/tween/TweenManager.h"

namespace Platform::Tweens {

TweenHandle Float(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration) {
    return TweenManager::Instance().To(target, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Vec2(Object* target, std::function<Platform::Vector2()> getter,
                 std::function<void(Platform::Vector2)> setter, Platform::Vector2 endValue, float duration) {
    return TweenManager::Instance().To(target, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Vec3(Object* target, std::function<Platform::Vector3()> getter,
                 std::function<void(Platform::Vector3)> setter, Platform::Vector3 endValue, float duration) {
    return TweenManager::Instance().To(target, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Rgba(Object* target, std::function<Platform::Color()> getter, std::function<void(Platform::Color)> setter,
                 Platform::Color endValue, float duration) {
    return TweenManager::Instance().To(target, std::move(getter), std::move(setter), endValue, duration);
}

// Fill the sequence before the next Tick: that Tick starts it unless it has a delay or is paused,
// and a started sequence refuses additions.
Platform::Sequence NewSequence() { return TweenManager::Instance().NewSequence(); }

}  // namespace Platform::Tweens
