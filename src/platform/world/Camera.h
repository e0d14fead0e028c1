#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/world/CameraRegistry.h"
#include "platform/world/WorldRenderer.h"

namespace Platform {

class Scene;

// Orthographic camera of the 2D world. It looks down the z axis from its object's world
// position (rotation and scale of the camera object are ignored), shows
// 2 × orthographicSize world units vertically and as many horizontally as the screen's aspect
// gives, and turns everything it sees into one DrawLayer with its image effects.
// Screen coordinates are pixels with y down from the top-left corner, as in DrawCmd.
class Camera : public ComponentT<Camera, CameraRegistry> {
public:
    enum class ClearFlags { SolidColor, Nothing };

    float orthographicSize = 5.f;
    Color backgroundColor = Color::Black();
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Cameras are drawn in increasing depth; a later camera draws over an earlier one.
    float depth = 0.f;
    // Screen effects applied to this camera's layer, in order. Each can be switched off
    // without losing its settings (SetEffectEnabled); an effect with amount 0 costs nothing.
    std::vector<ImageEffect> effects;
    // Screen size in pixels used by the conversions without an explicit size; BuildLayer updates it.
    Vector2 pixelSize{720, 1280};

    void SetEffectEnabled(size_t index, bool on);
    bool IsEffectEnabled(size_t index) const;

    // World units to screen pixels for the given screen size.
    Vector2 WorldToScreen(Vector3 world, Vector2 screenSizePx) const;
    Vector3 ScreenToWorld(Vector2 screen, Vector2 screenSizePx) const;
    Vector2 WorldToScreen(Vector3 world) const { return WorldToScreen(world, pixelSize); }
    Vector3 ScreenToWorld(Vector2 screen) const { return ScreenToWorld(screen, pixelSize); }
    WorldView ViewFor(Vector2 screenSizePx) const;
    // Visible world rectangle (x, y = bottom-left corner, y up).
    Rect WorldBounds(Vector2 screenSizePx) const;

    // Fills `out` (name, commands, enabled effects) with every active world renderer of the
    // camera's scene that is not part of an interface canvas, back to front.
    // A solid clear paints the background colour as the first, full-screen command.
    void BuildLayer(DrawLayer& out, Vector2 screenSizePx);

    // Active, enabled cameras of the scene (current scene by default), sorted by depth;
    // cameras of equal depth keep their hierarchy order.
    static std::vector<Camera*> AllCameras(Scene* scene = nullptr);
    // The first of AllCameras(), or none.
    static Camera* Main(Scene* scene = nullptr);

    // The world renderers BuildLayer would draw, in drawing order. Exposed for tests and tools.
    static void CollectRenderers(const Scene& scene, std::vector<const WorldRenderer*>& out);

private:
    Vector2 Position() const;
    std::vector<bool> effectDisabled_;
};

}  // namespace Platform
