#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Quillora::Helpers {

// While switched on, the interface camera ("UICamera") runs so that particle effects can be
// drawn among the interface elements of "UICanvas"; switched off, it stops again.
class ParticleCamera : public Platform::ComponentT<ParticleCamera> {
public:
    Platform::Handle<Platform::GameObject> canvas;
    Platform::Handle<Platform::GameObject> camera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quillora::Helpers
