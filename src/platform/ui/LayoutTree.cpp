/*
 * Flattens the live object tree into the node array and works on it in plain loops: walking it
 * backwards reaches children before their parents, walking it forwards reaches parents first.
 * Backward passes gather the sizes asked for; forward passes turn anchors, fitters and layout
 * groups into resolved sizes, one axis at a time. Results are written back into the objects'
 * RectTransforms, so anchors and sizeDelta changed by one pass are input for the next. Screen
 * rectangles come last because scroll views may still move their content.
 */
#include "platform/ui/LayoutTree.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// The root takes its size from the screen, not from its own anchors: 1080 x 1920 pixels at scale 2
// gives 540 x 960 units. It must be set before the first pass, since descendants resolve against
// it. A scale of zero or less becomes 1, which keeps the divisions valid.
void LayoutTree::Run(GameObject& root, Vector2 screenSizePx, float canvasScale) {
    canvasScale_ = canvasScale > 0 ? canvasScale : 1.f;
    nodes_.clear();  // keeps its capacity: no allocation once the tree stopped growing
    Collect(root, -1);
    LayoutNode& r = nodes_[0];
    r.size[0] = screenSizePx.x / canvasScale_;
    r.size[1] = screenSizePx.y / canvasScale_;
    provisionalHeight_ = r.size[1];
    CalculateSizes(0);
    ResolveRects(0);
    CalculateSizes(1);
    ResolveRects(1);
    ApplyScrollViews();
    ResolveScreen(screenSizePx);
}

void LayoutTree::Collect(GameObject& go, int parent) {
    int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    {
        // This reference must not outlive the block: the recursion below appends nodes and may
        // reallocate the array, which is why the end is written through the index afterwards.
        LayoutNode& n = nodes_.back();
        n.go = &go;
        n.parent = parent;
        for (auto& c : go.components()) {
            if (!c->IsAlive() || !c->enabled()) continue;
            if (auto* p = dynamic_cast<ILayoutParticipant*>(c.get())) p->JoinLayout(n);
        }
        n.ignoreLayout = n.element && n.element->ignoreLayout;
        // Relies on the parent having finished joining its own components, which holds because a
        // node is filled in before its children are collected.
        n.needsSizes = n.fitter || (parent >= 0 && nodes_[parent].group && !n.ignoreLayout);
    }
    // An inactive or dead child drops out with its whole subtree, so its transforms keep whatever
    // the last pass left in them.
    for (auto& ch : go.children())
        if (ch->IsAlive() && ch->activeSelf()) Collect(*ch, index);
    nodes_[index].end = static_cast<int>(nodes_.size());
}

int LayoutTree::LayoutChildCount(int index) const {
    int n = 0;
    ForEachLayoutChild(index, [&](int) { ++n; });
    return n;
}

void LayoutTree::CalculateSizes(int axis) {
    // Descendants have higher indices than their ancestors, so counting down means a group finds
    // its children's sizes for this axis already computed.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        LayoutNode& n = nodes_[i];
        if (!n.needsSizes) continue;
        float mn = 0, pref = 0, flex = -1;
        if (n.group) {
            n.group->CalculateLayout(*this, i, axis);
            mn = n.minSize[axis];
            pref = n.preferredSize[axis];
            flex = n.flexibleSize[axis];
        }
        // On the vertical pass the width here is the one resolved by the horizontal pass, which is
        // what text needs to wrap before it reports a height.
        Vector2 current{n.size[0], n.size[1]};
        for (ILayoutSource* s : n.sources) {
            if (!s) continue;
            LayoutSizes ls = s->CalculateLayoutSizes(axis, current, canvasScale_);
            // Sources can only raise what the group asked for; the largest request wins.
            mn = std::max(mn, ls.min);
            pref = std::max(pref, ls.preferred);
            flex = std::max(flex, ls.flexible);
        }
        if (n.element) {
            const LayoutElement& e = *n.element;
            float emin = axis == 0 ? e.minWidth : e.minHeight;
            float epref = axis == 0 ? e.preferredWidth : e.preferredHeight;
            float eflex = axis == 0 ? e.flexibleWidth : e.flexibleHeight;
            // An explicit element value replaces the computed one even when it is smaller, and a
            // negative value means unset. A text preferring 120 with preferredWidth 80 ends at 80,
            // unless the minimum is larger, as preferred is lifted to it below.
            if (emin >= 0) mn = emin;
            if (epref >= 0) pref = epref;
            if (eflex >= 0) flex = eflex;
        }
        n.minSize[axis] = mn;
        n.preferredSize[axis] = std::max(mn, pref);
        n.flexibleSize[axis] = std::max(0.f, flex);
    }
}

// Inverts the rule that size equals parent size times anchor spread plus sizeDelta. With a parent
// of 400, anchors 0 and 1 and a wanted size of 300, sizeDelta becomes -100. The root has no parent
// and uses its own size instead.
void LayoutTree::SetSizeWithCurrentAnchors(int index, int axis, float size) {
    LayoutNode& n = nodes_[index];
    RectTransform& t = n.go->transform;
    float parentSize = n.parent >= 0 ? nodes_[n.parent].size[axis] : n.size[axis];
    At(t.sizeDelta, axis) = size - parentSize * (At(t.anchorMax, axis) - At(t.anchorMin, axis));
    n.size[axis] = size;
}

void LayoutTree::SetChildAlongAxis(int child, int axis, float pos, float size) {
    RectTransform& t = nodes_[child].go->transform;
    float anchor = axis == 0 ? 0.f : 1.f;
    At(t.anchorMin, axis) = anchor;
    At(t.anchorMax, axis) = anchor;
    At(t.sizeDelta, axis) = size;
    // Canvas y points up while pos counts down from the top, hence the negation. With pos 10, size
    // 40 and pivot.y 0.5 the result is -10 - 20 = -30: the pivot lies 30 below the parent's top
    // and the upper edge 10 below it.
    At(t.anchoredPosition, axis) = axis == 0 ? pos + size * t.pivot.x : -pos - size * (1.f - t.pivot.y);
    nodes_[child].size[axis] = size;
}

// Takes sizeDelta as the size to keep, which equals the real size only while both anchors on this
// axis coincide.
void LayoutTree::SetChildPositionAlongAxis(int child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, At(nodes_[child].go->transform.sizeDelta, axis));
}

// Needs the parent's size on this axis to be resolved already. The steps go from weak to strong:
// anchors first, then the content fitter, then the aspect fitter, which may overwrite both.
void LayoutTree::ResolveNodeSize(int i, int axis) {
    LayoutNode& n = nodes_[i];
    const LayoutNode& p = nodes_[n.parent];
    RectTransform& t = n.go->transform;
    n.size[axis] = p.size[axis] * (At(t.anchorMax, axis) - At(t.anchorMin, axis)) + At(t.sizeDelta, axis);
    if (axis == 0) {
        // Until the vertical pass, heights are what the rectangles say before any fitting, so
        // that a height-driven aspect fitter has something to work from.
        n.size[1] = p.size[1] * (t.anchorMax.y - t.anchorMin.y) + t.sizeDelta.y;
    }
    if (n.fitter) {
        auto mode = n.fitter->Fit(axis);
        if (mode != ContentSizeFitter::FitMode::Unconstrained)
            SetSizeWithCurrentAnchors(
                i, axis, mode == ContentSizeFitter::FitMode::MinSize ? n.minSize[axis] : n.preferredSize[axis]);
    }
    if (n.aspect) ApplyAspect(i, axis);
}

void LayoutTree::ApplyAspect(int i, int axis) {
    LayoutNode& n = nodes_[i];
    const AspectRatioFitter& f = *n.aspect;
    // A zero, negative or non-finite ratio falls back to 1, so the divisions below stay finite.
    float ratio = f.aspectRatio > 0 && std::isfinite(f.aspectRatio) ? f.aspectRatio : 1.f;
    RectTransform& t = n.go->transform;
    using Mode = AspectRatioFitter::AspectMode;
    switch (f.aspectMode) {
        case Mode::None:
            break;
        case Mode::WidthControlsHeight:
            // The horizontal pass only notes the expected height in the node; the vertical pass
            // recomputes the height from the rectangle, so it has to be set again there and stored
            // in the transform.
            if (axis == 1) SetSizeWithCurrentAnchors(i, 1, n.size[0] / ratio);
            else n.size[1] = n.size[0] / ratio;
            break;
        case Mode::HeightControlsWidth:
            if (axis == 0) SetSizeWithCurrentAnchors(i, 0, n.size[1] * ratio);
            break;
        case Mode::FitInParent:
        case Mode::EnvelopeParent: {
            const LayoutNode& p = nodes_[n.parent];
            float pw = p.size[0], ph = p.size[1];
            float w = pw, h = pw / ratio;
            bool fit = f.aspectMode == Mode::FitInParent;
            // Starts from the parent's full width and switches to its full height if that breaks
            // the mode's rule. In a 400 x 300 parent with ratio 2 the first try is 400 x 200:
            // fitting keeps it, enveloping finds 200 below 300 and takes 600 x 300.
            if (fit ? h > ph : h < ph) {
                h = ph;
                w = ph * ratio;
            }
            // With anchors stretched over the parent, sizeDelta is just the difference from the
            // parent's size, 200 for a width of 600 in 400.
            t.anchorMin = {0, 0};
            t.anchorMax = {1, 1};
            At(t.anchoredPosition, axis) = 0;
            At(t.sizeDelta, axis) = (axis == 0 ? w - pw : h - ph);
            n.size[axis] = axis == 0 ? w : h;
            // The height is provisional here; the vertical pass sets it again from the parent's
            // height at that point.
            if (axis == 0) {
                t.anchoredPosition.y = 0;
                t.sizeDelta.y = h - ph;
                n.size[1] = h;
            }
            break;
        }
    }
}

void LayoutTree::ResolveRects(int axis) {
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        if (i > 0) ResolveNodeSize(i, axis);
        // The group runs once its own size is known and before the loop reaches its children, so
        // the anchors and sizes it gives them are what ResolveNodeSize then reads.
        if (nodes_[i].group) nodes_[i].group->SetLayout(*this, i, axis);
    }
}

void LayoutTree::ApplyScrollViews() {
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        ScrollRect* s = nodes_[i].scroll;
        if (!s) continue;
        GameObject* vp = s->viewportObject();
        GameObject* content = s->content.Get();
        if (!vp || !content) continue;
        int vpi = -1, ci = -1;
        // The search starts at the node itself because the viewport defaults to the scroll view's
        // own object. Inactive objects have no node, and such a view is skipped.
        for (int j = i; j < nodes_[i].end; ++j) {
            if (nodes_[j].go == vp) vpi = j;
            if (nodes_[j].go == content) ci = j;
        }
        // Content must sit directly in the viewport for the clamping arithmetic to hold.
        if (vpi < 0 || ci < 0 || nodes_[ci].parent != vpi) continue;
        Vector2 scale{canvasScale_, canvasScale_};
        // Node scales are not filled in until ResolveScreen, so the pixels per unit are multiplied
        // up here. The root's local scale is left out, as it is there.
        for (const GameObject* g = vp; g && g != nodes_[0].go; g = g->parent()) {
            scale.x *= g->transform.localScale.x;
            scale.y *= g->transform.localScale.y;
        }
        s->ApplyLayout({nodes_[vpi].size[0], nodes_[vpi].size[1]}, {nodes_[ci].size[0], nodes_[ci].size[1]}, scale);
    }
}

void LayoutTree::ResolveScreen(Vector2 screenSizePx) {
    LayoutNode& root = nodes_[0];
    // Screen y grows downwards, so the bottom-left corner of the root sits at the full screen
    // height.
    root.origin = {0, screenSizePx.y};
    root.scale = {canvasScale_, canvasScale_};
    root.go->transform.screenRect = {0, 0, screenSizePx.x, screenSizePx.y};
    root.go->transform.lossyScale = {1, 1};
    for (int i = 1; i < static_cast<int>(nodes_.size()); ++i) {
        LayoutNode& n = nodes_[i];
        const LayoutNode& p = nodes_[n.parent];
        RectTransform& t = n.go->transform;
        const RectTransform& pt = p.go->transform;
        float ax0 = p.size[0] * t.anchorMin.x, ax1 = p.size[0] * t.anchorMax.x;
        float ay0 = p.size[1] * t.anchorMin.y, ay1 = p.size[1] * t.anchorMax.y;
        Vector2 pivotLocal{ax0 + (ax1 - ax0) * t.pivot.x + t.anchoredPosition.x,
                           ay0 + (ay1 - ay0) * t.pivot.y + t.anchoredPosition.y};
        // Local y is subtracted to flip the axis: 100 units up at scale 2 from an origin at 1920
        // lands on 1720.
        Vector2 pivotScreen{p.origin.x + pivotLocal.x * p.scale.x, p.origin.y - pivotLocal.y * p.scale.y};
        n.scale = {p.scale.x * t.localScale.x, p.scale.y * t.localScale.y};
        float w = n.size[0] * n.scale.x, h = n.size[1] * n.scale.y;
        n.origin = {pivotScreen.x - w * t.pivot.x, pivotScreen.y + h * t.pivot.y};
        float x0 = n.origin.x, x1 = n.origin.x + w;
        float y0 = n.origin.y - h, y1 = n.origin.y;
        // A negative local scale makes w or h negative; ordering the corners keeps the rectangle's
        // width and height non-negative.
        t.screenRect = {std::min(x0, x1), std::min(y0, y1), std::fabs(w), std::fabs(h)};
        t.lossyScale = {pt.lossyScale.x * t.localScale.x, pt.lossyScale.y * t.localScale.y};
        for (ILayoutSource* s : n.sources)
            if (s) s->OnLayoutResolved({n.size[0], n.size[1]}, canvasScale_);
    }
    // Subtree bounds bottom-up; a rotated object may reach anywhere, so its bounds are open.
    constexpr float kOpen = 1e30f;
    // All nodes get their own bounds first, because the loop below merges into parents and would
    // otherwise mix in values from an earlier frame.
    for (auto& n : nodes_) {
        RectTransform& t = n.go->transform;
        t.subtreeRect = t.localRotation != 0.f ? Rect{-kOpen, -kOpen, 2 * kOpen, 2 * kOpen} : t.screenRect;
        t.subtreeKnown = true;
    }
    // Going backwards, a node has absorbed its whole subtree before it is merged into its parent.
    // The root has no parent and is left out.
    for (int i = static_cast<int>(nodes_.size()) - 1; i > 0; --i) {
        Rect& p = nodes_[nodes_[i].parent].go->transform.subtreeRect;
        const Rect& c = nodes_[i].go->transform.subtreeRect;
        const float x0 = std::min(p.x, c.x), y0 = std::min(p.y, c.y);
        const float x1 = std::max(p.x + p.width, c.x + c.width), y1 = std::max(p.y + p.height, c.y + c.height);
        p = {x0, y0, x1 - x0, y1 - y0};
    }
}

}  // namespace Platform
