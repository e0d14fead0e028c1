/*
 * Rebuilds the draw list from nothing on every call, with one layer per enabled camera followed by
 * one per enabled root canvas.
 */
#include "platform/engine/FrameComposer.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Camera.h"

namespace Platform {

void FrameComposer::Compose(Scene& scene, Vector2 screenSizePx, DrawList& out) {
    out.layers.clear();
    out.clearColor = Color::Black();

    std::vector<Camera*> cameras = Camera::AllCameras(&scene);
    for (Camera* cam : cameras) {
        if (!cam->isActiveAndEnabled()) continue;
        out.layers.emplace_back();
        cam->BuildLayer(out.layers.back(), screenSizePx);
        // Only the camera that adds the first layer can set the clear colour. If it clears in
        // another way, or no camera is enabled, black stays.
        if (out.layers.size() == 1 && cam->clearFlags == Camera::ClearFlags::SolidColor)
            out.clearColor = cam->backgroundColor;
    }

    std::vector<Canvas*> canvases;
    Canvas::RootCanvases(canvases, &scene);
    // The sort is stable, so canvases with equal sortingOrder keep the order in which RootCanvases
    // listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        canvas->Layout(screenSizePx);
        out.layers.emplace_back();
        canvas->BuildLayer(out.layers.back(), screenSizePx);
    }
}

}  // namespace Platform
