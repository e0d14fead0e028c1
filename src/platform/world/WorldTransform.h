#pragma once

#include "platform/core/Math.h"
#include "platform/world/Matrix2D.h"

namespace Platform {

class GameObject;

// Placement of world objects (sprites, particles, characters, cameras). World space has
// y up and is measured in units; each object is placed in its parent by
// localPosition, localRotation (degrees about z, counter-clockwise) and localScale.
// Depth (z) does not rotate or scale: it adds up along the parents, and larger z is farther.
namespace WorldTransform {

// Maps points of the object's local space to world space (parents' placements included).
Matrix2D LocalToWorld(const GameObject& obj);
Matrix2D WorldToLocal(const GameObject& obj);
// The parent's LocalToWorld (identity for a root).
Matrix2D ParentToWorld(const GameObject& obj);

Vector3 WorldPosition(const GameObject& obj);
float WorldZ(const GameObject& obj);
// Moves the object so that its origin lands on `world` (x, y and z), whatever its parents.
void SetWorldPosition(GameObject& obj, Vector3 world);

}  // namespace WorldTransform
}  // namespace Platform
