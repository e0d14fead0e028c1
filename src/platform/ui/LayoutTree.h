#pragma once

#include <cstdint>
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
class ILayoutParticipant;

// What of a RectTransform the layout pass reads: its shape (anchors, pivot, size) decides
// sizes, its placement (position, scale, rotation) only where the rectangle lands.
struct LayoutPlacement {
    Vector2 anchoredPosition{};
    float scaleX = 1, scaleY = 1, rotation = 0;
    bool operator==(const LayoutPlacement&) const = default;
};
struct LayoutShape {
    Vector2 anchorMin{}, anchorMax{}, pivot{}, sizeDelta{};
    bool operator==(const LayoutShape&) const = default;
};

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
    // Kept between passes, so that the next one lays out only what changed.
    uint64_t revision = 0;  // the object's componentsRevision when collected
    LayoutShape shape;      // the transform as the last pass left it
    LayoutPlacement placement;
    uint8_t unsettled = 0;  // the last pass moved it (1) or reshaped it (2): look again
    uint8_t joinedCount = 0;
    ILayoutParticipant* joined[6] = {};  // every participant, to ask what changed
    bool tooMany = false;                // more than that: always laid out again
    uint32_t pass = 0;                   // the last pass that remembered it
    float heightAfterX = 0;              // size[1] after the horizontal pass, as its children saw it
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

// Components that take part in the layout pass put themselves into their node. Their fields
// are written directly by the game, so each one compares what it feeds the layout with what
// it fed the last pass, and keeps a copy after each pass.
class ILayoutParticipant {
public:
    virtual ~ILayoutParticipant() = default;
    virtual void JoinLayout(LayoutNode& node) = 0;
    virtual bool LayoutInputsChanged() const = 0;
    virtual void KeepLayoutInputs() = 0;
};

// The layout pass of one canvas, with scratch storage kept between frames so that a frame
// allocates nothing once the tree has stopped growing. Order: sizes bottom-up and then
// rectangles top-down for the horizontal axis, the same for the vertical axis (a wrapped
// text's height depends on its width), scroll views clamp their content, then screen
// rectangles top-down.
//
// The nodes stay from one pass to the next. A pass first walks the tree and compares it
// with them (children, components, transforms, what each participant feeds in); only the
// subtrees that changed are laid out again, from the nearest ancestor whose size does not
// depend on them, and a moved object has only its screen rectangles resolved again. The
// result is the same as laying out the whole tree: a subtree is skipped only when its inputs
// are what the last pass left, and the last pass changed nothing in it.
class LayoutTree {
public:
    void Run(GameObject& root, Vector2 screenSizePx, float canvasScale);
    // Lays out the whole tree on every pass (tests compare both ways).
    static void SetIncremental(bool on);

    // What the last Run did: nothing, parts of the tree, or all of it.
    struct Stats {
        int nodesLaidOut = 0;  // nodes whose sizes were computed again
        int nodesPlaced = 0;   // nodes whose screen rectangles only were resolved again
        bool full = false;
    };
    const Stats& lastStats() const { return stats_; }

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
    enum class Change : uint8_t { None, Placement, Shape };
    struct Dirty {
        int index;
        Change change;
    };

    void FullRun(GameObject& root, Vector2 screenSizePx);
    void Collect(std::vector<LayoutNode>& out, GameObject& go, int parent, int base);
    bool Check(GameObject& go, int index);
    Change Compare(int index) const;
    void Recollect(int index);
    int ShapeRoot(int index) const;
    bool Contains(int index, const GameObject* go) const;
    int FindBelow(int index, const GameObject* go) const;
    void LayOutRange(int from);
    void PlaceRange(int from);
    void Capture(int from, int to);
    void Remember(int from, int to);

    void CalculateSizes(int axis, int from, int to);
    void ResolveRects(int axis, int from, int to);
    void ResolveNodeSize(int index, int axis);
    void ApplyAspect(int index, int axis);
    void ApplyScroll(int index);
    void ApplyScrollViews(int from, int to);
    void ResolveScreen(int from, int to);
    void OwnBounds(int index);
    void RangeBounds(int from, int to);
    void ChildBounds(int index);

    std::vector<LayoutNode> nodes_;
    std::vector<LayoutNode> scratch_;
    std::vector<Dirty> dirty_;
    std::vector<int> roots_, ancestors_, children_;
    mutable std::vector<const GameObject*> chain_;
    uint32_t pass_ = 0;
    std::vector<LayoutShape> shapesBefore_;
    std::vector<LayoutPlacement> placementsBefore_;
    Vector2 screenSizePx_{};
    float canvasScale_ = 1.f;
    Stats stats_;
};

}  // namespace Platform
