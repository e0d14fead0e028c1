#pragma once

#include <memory>

namespace Platform {
class GameObject;
}

namespace Quillora {

// The interface canvas every screen lives under: screens are added below the transition
// blocker and the overlays (loading panel, message boxes), so those always draw on top.
class ScreenCanvas {
public:
    static constexpr const char* CANVAS_NAME = "UICanvas";
    static constexpr const char* BLOCKER_NAME = "UIBlockerForScreenTransitions";

    static Platform::GameObject* AddScreen(Platform::GameObject* canvas, std::unique_ptr<Platform::GameObject> screen);
};

}  // namespace Quillora
