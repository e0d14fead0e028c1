#pragma once

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace Platform {

class Scene;

// Builds the frame's DrawList: every world camera by depth, then every root canvas by
// sorting order. Canvases are laid out here, once per frame, before they are drawn.
class FrameComposer {
public:
    static void Compose(Scene& scene, Vector2 screenSizePx, DrawList& out);
};

}  // namespace Platform
