/*
 * Derives world placement by walking an object's parent chain on every call, with nothing cached.
 * The x and y parts go through 2D matrices, while z is summed separately.
 */
#include "platform/world/WorldTransform.h"

#include "platform/core/GameObject.h"

namespace Platform::WorldTransform {

namespace {
Matrix2D LocalMatrix(const GameObject& obj) {
    const RectTransform& t = obj.transform;
    return Matrix2D::TRS({t.localPosition.x, t.localPosition.y}, t.localRotation, {t.localScale.x, t.localScale.y});
}
}  // namespace

Matrix2D LocalToWorld(const GameObject& obj) {
    Matrix2D m = LocalMatrix(obj);
    // Each parent is multiplied on the left, so a point passes through the object's own placement
    // first and the root's last.
    for (const GameObject* p = obj.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

Matrix2D WorldToLocal(const GameObject& obj) { return LocalToWorld(obj).Inverse(); }

Matrix2D ParentToWorld(const GameObject& obj) {
    return obj.parent() ? LocalToWorld(*obj.parent()) : Matrix2D::Identity();
}

float WorldZ(const GameObject& obj) {
    float z = 0;
    for (const GameObject* g = &obj; g; g = g->parent()) z += g->transform.localPosition.z;
    return z;
}

Vector3 WorldPosition(const GameObject& obj) {
    const Vector2 p = LocalToWorld(obj).Translation();
    return {p.x, p.y, WorldZ(obj)};
}

void SetWorldPosition(GameObject& obj, Vector3 world) {
    // The target is taken back into the parent's space, since localPosition is relative to it. For
    // z only the parents' sum is subtracted: world z 5 under a parent at 3 stores 2.
    const Vector2 local = ParentToWorld(obj).Inverse().TransformPoint({world.x, world.y});
    const float parentZ = obj.parent() ? WorldZ(*obj.parent()) : 0.f;
    obj.transform.localPosition = {local.x, local.y, world.z - parentZ};
}

}  // namespace Platform::WorldTransform
