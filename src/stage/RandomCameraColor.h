#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Quillora::Helpers {

// Gives the main camera a random, soft background colour when it starts.
class RandomCameraColor : public Platform::ComponentT<RandomCameraColor> {
public:
    uint32_t seed = 0;  // 0: a different colour every run

    void Start() override;
    // Hue in [0, 1], saturation in [0.5, 0.7], value in [0.7, 0.8], opaque.
    static Platform::Color FromHsv(float h, float s, float v);
};

}  // namespace Quillora::Helpers
