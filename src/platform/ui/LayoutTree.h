#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class GameObject;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class AspectRatioFitter;
class ScrollRect;
class ILayoutSource;

// One active object of a canvas during the layout pass, in depth-first (pre-)order.
struct LayoutNode {
    GameObject* go = nullptr;
    int parent = -1;
    int end = 0;  // one past the last descendant
    LayoutGroup* group = nullptr;
    LayoutElement* element = nullptr;
    ContentSizeFitter* fitter = nullptr;
    AspectRatioFitter* aspect = nullptr;
    ScrollRect* scroll = nullptr;
    ILayoutSource* sources[2] = {nullptr, nullptr};
    bool ignoreLayout = false;
    bool needsSizes = false;  // its parent arranges it, or it fits itself
    float size[2] = {0, 0};   // resolved rectangle size, canvas units
    float minSize[2] = {0, 0}, preferredSize[2] = {0, 0}, flexibleSize[2] = {0, 0};
    Vector2 origin{};     // screen position of the bottom-left corner after scaling
    Vector2 scale{1, 1};  // canvas scale × accumulated local scales
};

// Min / preferred / flexible sizes an element asks for along one axis (flexible -1: none).
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = -1;
};

// Elements that report their own size to layout groups and fitters (Text, Image).
class ILayoutSource {
public:
    virtual ~ILayoutSource() = default;
    // `currentSize` is the element's resolved size so far (width is final when axis is 1).
    virtual LayoutSizes CalculateLayoutSizes(int axis, Vector2 currentSize, float canvasScale) = 0;
    // The final size in canvas units, after every pass.
    virtual void OnLayoutResolved(Vector2 /*size*/, float /*canvasScale*/) {}
};

// Components that take part in the layout pass put themselves into their node.
class ILayoutParticipant {
public:
    virtual ~ILayoutParticipant() = default;
    virtual void JoinLayout(LayoutNode& node) = 0;
};

// The layout pass of one canvas, with scratch storage kept between frames so that a frame
// allocates nothing once the tree has stopped growing. Order: sizes bottom-up and then
// rectangles top-down for the horizontal axis, the same for the vertical axis (a wrapped
// text's height depends on its width), scroll views clamp their content, then screen
// rectangles top-down.
class LayoutTree {
public:
    void Run(GameObject& root, Vector2 screenSizePx, float canvasScale);

    std::vector<LayoutNode>& nodes() { return nodes_; }
    float canvasScale() const { return canvasScale_; }

    template <class F>
    void ForEachLayoutChild(int index, F&& fn) const {
        for (int c = index + 1; c < nodes_[index].end; c = nodes_[c].end)
            if (!nodes_[c].ignoreLayout) fn(c);
    }
    int LayoutChildCount(int index) const;

    // Places a child from its parent's top-left corner (pos grows right / down), as layout
    // groups do: the child's anchor on that axis moves to the left / top edge.
    void SetChildAlongAxis(int child, int axis, float pos, float size);
    void SetChildPositionAlongAxis(int child, int axis, float pos);
    // Sets the size with the current anchors (sizeDelta absorbs the anchor spread).
    void SetSizeWithCurrentAnchors(int index, int axis, float size);

private:
    void Collect(GameObject& go, int parent);
    void CalculateSizes(int axis);
    void ResolveRects(int axis);
    void ResolveNodeSize(int index, int axis);
    void ApplyAspect(int index, int axis);
    void ApplyScrollViews();
    void ResolveScreen(Vector2 screenSizePx);

    std::vector<LayoutNode> nodes_;
    float canvasScale_ = 1.f;
    float provisionalHeight_ = 0;
};

}  // namespace Platform
