#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Quillora::Helpers {

// Shows a row of effect objects one after another (stars of a reward), `delay` seconds
// apart, then switches itself off a second after the last.
class starFxControllerFP : public Platform::ComponentT<starFxControllerFP> {
public:
    static inline Platform::Handle<starFxControllerFP> myStarFxController;

    std::vector<Platform::Handle<Platform::GameObject>> starFX;
    int ea = 0;
    float delay = 0.2f;
    int currentEa = 0;
    float currentDelay = 0;
    bool isEnd = false;
    bool isEnd2 = false;

    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void ResetAnim();
    void Finito();
};

}  // namespace Quillora::Helpers
