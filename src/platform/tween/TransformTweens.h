#pragma once

#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {

class GameObject;

// Tweens of an object's RectTransform; the object is the tween's target.
namespace Tweens {

TweenHandle AnchorPos(GameObject* obj, Platform::Vector2 end, float duration);
TweenHandle AnchorPosX(GameObject* obj, float endX, float duration);
TweenHandle AnchorPosY(GameObject* obj, float endY, float duration);
TweenHandle SizeDelta(GameObject* obj, Platform::Vector2 end, float duration);
TweenHandle LocalMove(GameObject* obj, Platform::Vector3 end, float duration);
TweenHandle LocalMoveX(GameObject* obj, float endX, float duration);
TweenHandle LocalMoveY(GameObject* obj, float endY, float duration);
TweenHandle Scale(GameObject* obj, Platform::Vector3 end, float duration);
TweenHandle Scale(GameObject* obj, float uniformEnd, float duration);
// Degrees about z, unwrapped: 0 → 720 turns twice.
TweenHandle Rotate(GameObject* obj, float endDegrees, float duration);

}  // namespace Tweens
}  // namespace Platform
