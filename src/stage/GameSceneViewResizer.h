#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Quillora::GamePlay {

// Moves and scales the whole stage between its portrait and landscape placements, in the
// first frame that sees a new screen size. Landscape means wider than tall.
class GameSceneViewResizer : public Platform::ComponentT<GameSceneViewResizer> {
public:
    Platform::Vector2 res{0, 0}, resTmp{0, 0};
    Platform::Vector3 landscapeScale{1.06f, 1.06f, 1};
    Platform::Vector3 landscapePosition{0, 0.4f, 0};
    Platform::Vector3 portraitScale{1, 1, 1};
    Platform::Vector3 portraitPosition{0, 0, 0};

    void RecalcRect();
    void Start() override;
    void Update(float deltaTime) override;
};

}  // namespace Quillora::GamePlay
