/*
 * Builds tweens that read and write one transform field of a GameObject and registers them with
 * the shared TweenManager. No value changes during the call: the start value is read through the
 * getter once the tween starts. The lambdas keep a raw pointer, so the same object is passed as
 * target, and Tick drops the tween instead of calling them after that object dies. Passing null
 * would mean no target while the lambdas still dereference it, so obj must not be null.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"

namespace Platform::Tweens {
namespace {
TweenManager& M() { return TweenManager::Instance(); }
}  // namespace

TweenHandle AnchorPos(GameObject* obj, Platform::Vector2 end, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.anchoredPosition; },
        [obj](Platform::Vector2 v) { obj->transform.anchoredPosition = v; }, end, duration);
}

// Writes x alone, so it can run beside AnchorPosY on the same object; AnchorPos writes both axes
// and would compete with either.
TweenHandle AnchorPosX(GameObject* obj, float endX, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.anchoredPosition.x; },
        [obj](float v) { obj->transform.anchoredPosition.x = v; }, endX, duration);
}

TweenHandle AnchorPosY(GameObject* obj, float endY, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.anchoredPosition.y; },
        [obj](float v) { obj->transform.anchoredPosition.y = v; }, endY, duration);
}

TweenHandle SizeDelta(GameObject* obj, Platform::Vector2 end, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.sizeDelta; }, [obj](Platform::Vector2 v) { obj->transform.sizeDelta = v; },
        end, duration);
}

// Writes z as well: an end with z = 0 brings the object to z = 0.
TweenHandle LocalMove(GameObject* obj, Platform::Vector3 end, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.localPosition; },
        [obj](Platform::Vector3 v) { obj->transform.localPosition = v; }, end, duration);
}

TweenHandle LocalMoveX(GameObject* obj, float endX, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.localPosition.x; }, [obj](float v) { obj->transform.localPosition.x = v; },
        endX, duration);
}

TweenHandle LocalMoveY(GameObject* obj, float endY, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.localPosition.y; }, [obj](float v) { obj->transform.localPosition.y = v; },
        endY, duration);
}

TweenHandle Scale(GameObject* obj, Platform::Vector3 end, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.localScale; }, [obj](Platform::Vector3 v) { obj->transform.localScale = v; },
        end, duration);
}

// Goes through the vector overload, so z scales too: 1.5 becomes {1.5, 1.5, 1.5}.
TweenHandle Scale(GameObject* obj, float uniformEnd, float duration) {
    return Scale(obj, Platform::Vector3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

// The angle is a plain number and takes no shortest way: 350 to 10 turns back through 340 degrees.
TweenHandle Rotate(GameObject* obj, float endDegrees, float duration) {
    return M().To(
        obj, [obj] { return obj->transform.localRotation; }, [obj](float v) { obj->transform.localRotation = v; },
        endDegrees, duration);
}

}  // namespace Platform::Tweens
