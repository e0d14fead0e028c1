/*
 * Start places the object once and Update places it again only when the size differs from the
 * stored one; RecalcRect reads res, so res must be set before it runs.
 */
#include "stage/GameSceneViewResizer.h"

#include "platform/core/GameObject.h"
#include "platform/world/WorldTransform.h"
#include "stage/ScreenSize.h"

namespace Quillora::GamePlay {

void GameSceneViewResizer::RecalcRect() {
    // A square screen, such as 800 by 800, counts as portrait.
    const bool landscape = res.x > res.y;
    Platform::GameObject* go = gameObject();
    go->transform.localScale = landscape ? landscapeScale : portraitScale;
    Platform::WorldTransform::SetWorldPosition(*go, landscape ? landscapePosition : portraitPosition);
}

void GameSceneViewResizer::Start() {
    res = CurrentScreenSize();
    RecalcRect();
}

void GameSceneViewResizer::Update(float /*deltaTime*/) {
    resTmp = CurrentScreenSize();
    if (resTmp == res) return;
    res = resTmp;
    RecalcRect();
}

}  // namespace Quillora::GamePlay
