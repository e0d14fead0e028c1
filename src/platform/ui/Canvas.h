#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

class Scene;

// Root of an interface tree. Each frame the frame builder calls Layout and then BuildLayer
// on every root canvas, in sortingOrder (lower first, so higher canvases draw on top and
// are hit first). The size in canvas units is the screen size divided by scaleFactor,
// which comes from a CanvasScaler on the same object (1 without one).
class Canvas : public ComponentT<Canvas> {
public:
    Canvas() { AddRole(kRoleCanvas); }
    int sortingOrder = 0;

    float scaleFactor() const { return scaleFactor_; }
    // Canvas size in canvas units after the last layout.
    Vector2 size() const { return screenSize_ / scaleFactor_; }
    Vector2 screenSize() const { return screenSize_; }
    bool hasLayout() const { return laidOut_; }
    // What the last layout did (nothing when nothing changed).
    const LayoutTree::Stats& lastLayoutStats() const { return tree_.lastStats(); }

    // Resolves RectTransform::screenRect and lossyScale of every active descendant, after
    // running layout groups and fitters.
    void Layout(Vector2 screenSizePx);
    // Runs the layout again at the last screen size (after the tree changed mid-frame).
    void Relayout() {
        if (laidOut_) Layout(screenSize_);
    }
    // Appends the draws of the active tree, own components before children, siblings in order.
    void BuildLayer(DrawLayer& out, Vector2 screenSizePx);

    // Active root canvases of a scene (default: the current one), lowest sortingOrder first;
    // equal orders keep the order of the roots.
    static void RootCanvases(std::vector<Canvas*>& out, Scene* scene = nullptr);

    // Screen pixels per canvas unit of `go` (canvas scale times accumulated local scale), from
    // the last layout.
    static Vector2 PixelsPerUnit(const GameObject& go);

private:
    void DrawTree(GameObject& go, class DrawContext& ctx);

    float scaleFactor_ = 1.f;
    Vector2 screenSize_{0, 0};
    bool laidOut_ = false;
    LayoutTree tree_;
};

}  // namespace Platform
