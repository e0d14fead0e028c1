/*
 * Lays out an object tree held as a flat array in depth-first order: the subtree of node i is the
 * index range from i up to its end, so a parent has a lower index than its children. Run either
 * lays out the whole array or walks the live tree, notes what changed and redoes just those
 * ranges. A range goes through widths, heights, scroll views, screen rectangles and bounds, in
 * that order; sizes are computed back to front, rectangles front to back. Capture before and
 * Remember after each range record the transform state that the next Run compares with.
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
float& LayoutAxis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool g_incrementalLayout = true;

LayoutShape ShapeOf(const RectTransform& t) { return {t.anchorMin, t.anchorMax, t.pivot, t.sizeDelta}; }
LayoutPlacement PlacementOf(const RectTransform& t) {
    return {t.anchoredPosition, t.localScale.x, t.localScale.y, t.localRotation};
}

// Bits of unsettled: the last pass itself changed the node's placement or its shape.
constexpr uint8_t kMoved = 1, kReshaped = 2;
}  // namespace

void LayoutTree::SetIncremental(bool on) { g_incrementalLayout = on; }

void LayoutTree::Run(GameObject& root, Vector2 screenSizePx, float canvasScale) {
    const float scale = canvasScale > 0 ? canvasScale : 1.f;
    stats_ = {};
    ++pass_;
    // Kept nodes are usable only for the same root, screen size and scale, since the screen
    // rectangles derive from all three.
    if (!g_incrementalLayout || nodes_.empty() || nodes_[0].go != &root || !(screenSizePx == screenSizePx_) ||
        scale != canvasScale_) {
        canvasScale_ = scale;
        screenSizePx_ = screenSizePx;
        FullRun(root, screenSizePx);
        return;
    }
    dirty_.clear();
    Check(root, 0);
    if (dirty_.empty()) return;
    // dirty_ is in ascending index order, because Check visits parents first and Recollect drops
    // later entries before adding its own, so the front tells whether the root changed.
    if (dirty_.front().index == 0) {
        FullRun(root, screenSizePx);
        return;
    }

    // Subtrees whose sizes must be computed again, outermost only (ranges never overlap otherwise).
    roots_.clear();
    for (const Dirty& d : dirty_)
        if (d.change == Change::Shape) roots_.push_back(ShapeRoot(d.index));
    // Sorting puts an outer range before those inside it, which the covered test then skips: if 3
    // ends at 8, a root 5 is dropped and 9 is kept.
    std::sort(roots_.begin(), roots_.end());
    // LayOutRange reads the parent of its root, and node 0 has none.
    if (!roots_.empty() && roots_.front() == 0) {
        FullRun(root, screenSizePx);
        return;
    }
    ancestors_.clear();
    int covered = 0;  // end of the last range laid out
    size_t kept = 0;
    for (int r : roots_) {
        if (r < covered) continue;
        roots_[kept++] = r;
        covered = nodes_[r].end;
        LayOutRange(r);
    }
    roots_.resize(kept);
    // Objects that only moved: their screen rectangles, unless a range above already did them.
    size_t next = 0;
    int placed = 0;
    for (const Dirty& d : dirty_) {
        // An index below placed is already done. A moved object containing a laid-out range is
        // still placed whole, as that range was resolved against the old position.
        if (d.change != Change::Placement || d.index < placed) continue;
        while (next < roots_.size() && nodes_[roots_[next]].end <= d.index) ++next;
        if (next < roots_.size() && roots_[next] <= d.index) continue;
        placed = nodes_[d.index].end;
        PlaceRange(d.index);
    }
    // Bounds of everything above what changed, children before parents.
    std::sort(ancestors_.begin(), ancestors_.end(), std::greater<int>());
    ancestors_.erase(std::unique(ancestors_.begin(), ancestors_.end()), ancestors_.end());
    for (int a : ancestors_) ChildBounds(a);
}

void LayoutTree::FullRun(GameObject& root, Vector2 screenSizePx) {
    nodes_.clear();  // keeps its capacity: no allocation once the tree stopped growing
    Collect(nodes_, root, -1, 0);
    const int n = static_cast<int>(nodes_.size());
    LayoutNode& r = nodes_[0];
    r.size[0] = screenSizePx.x / canvasScale_;
    r.size[1] = screenSizePx.y / canvasScale_;
    Capture(0, n);
    // Widths come before heights because a height, such as that of wrapped text, can depend on the
    // width. Scroll views then need both sizes, and screen rectangles need the scrolled positions.
    CalculateSizes(0, 0, n);
    ResolveRects(0, 0, n);
    CalculateSizes(1, 0, n);
    ResolveRects(1, 0, n);
    ApplyScrollViews(0, n);
    ResolveScreen(0, n);
    RangeBounds(0, n);
    Remember(0, n);
    stats_.full = true;
    stats_.nodesLaidOut = n;
}

// Indices are stored as they will be in nodes_: when out is a scratch list for the subtree at base
// 5, its first node gets index 5 though it sits at position 0.
void LayoutTree::Collect(std::vector<LayoutNode>& out, GameObject& go, int parent, int base) {
    const int index = base + static_cast<int>(out.size());
    out.emplace_back();
    {
        // This reference ends with its block, because the recursion below appends to out and may
        // move its elements.
        LayoutNode& n = out.back();
        n.go = &go;
        n.parent = parent;
        n.revision = go.componentsRevision();
        for (auto& c : go.components()) {
            if (!c->IsAlive() || !c->enabled()) continue;
            ILayoutParticipant* p = c->AsLayoutParticipant();
            if (!p) continue;
            p->JoinLayout(n);
            // Participants beyond the fixed array cannot be checked for changes later, so tooMany
            // makes Compare report the node as reshaped.
            if (n.joinedCount < std::size(n.joined)) n.joined[n.joinedCount++] = p;
            else n.tooMany = true;
        }
        const LayoutNode* pn = parent < 0 ? nullptr : parent < base ? &nodes_[parent] : &out[parent - base];
        n.ignoreLayout = n.element && n.element->ignoreLayout;
        // Sizes are computed just where something reads them: the node's own fitter or a parent
        // group.
        n.needsSizes = n.fitter || (pn && pn->group && !n.ignoreLayout);
    }
    for (auto& ch : go.children())
        if (ch->IsAlive() && ch->activeSelf()) Collect(out, *ch, index, base);
    out[index - base].end = base + static_cast<int>(out.size());
}

// Walks the live tree alongside the nodes of the last pass. Nodes are only looked into
// through objects of the live tree, so an object freed since then is never touched; a new
// object at a freed one's address has another components revision.
bool LayoutTree::Check(GameObject& go, int index) {
    if (nodes_[index].revision != go.componentsRevision()) {
        Recollect(index);
        return false;
    }
    if (Change c = Compare(index); c != Change::None) dirty_.push_back({index, c});
    int c = index + 1;
    for (auto& child : go.children()) {
        if (!child->IsAlive() || !child->activeSelf()) continue;
        // The recorded children ran out or another object sits in this place: a child was added,
        // activated, reordered or removed.
        if (c >= nodes_[index].end || nodes_[c].go != child.get()) {
            Recollect(index);
            return false;
        }
        Check(*child, c);
        c = nodes_[c].end;
    }
    if (c != nodes_[index].end) {
        Recollect(index);
        return false;
    }
    return true;
}

LayoutTree::Change LayoutTree::Compare(int index) const {
    const LayoutNode& n = nodes_[index];
    const RectTransform& t = n.go->transform;
    // An unsettled shape is looked at again because the last pass changed values it had started
    // from; this repeats until a pass leaves the shape as it found it.
    if (n.tooMany || (n.unsettled & kReshaped) || !(ShapeOf(t) == n.shape)) return Change::Shape;
    for (int k = 0; k < n.joinedCount; ++k)
        if (n.joined[k]->LayoutInputsChanged()) return Change::Shape;
    if (!(n.unsettled & kMoved) && PlacementOf(t) == n.placement) return Change::None;
    // A group places its children itself, and an aspect fitter centres its object.
    const bool arranged = n.parent >= 0 && nodes_[n.parent].group && !n.ignoreLayout;
    return arranged || n.aspect ? Change::Shape : Change::Placement;
}

void LayoutTree::Recollect(int index) {
    // What was noted inside this subtree is laid out with it.
    while (!dirty_.empty() && dirty_.back().index >= index) dirty_.pop_back();
    const int oldEnd = nodes_[index].end;
    GameObject& go = *nodes_[index].go;
    scratch_.clear();
    Collect(scratch_, go, nodes_[index].parent, index);
    // Say the subtree at 4 ended at 9 and now has 7 nodes: delta is 2, ancestors ending at 9 or
    // later grow by 2, and nodes from 9 on shift by 2.
    const int delta = static_cast<int>(scratch_.size()) - (oldEnd - index);
    if (delta != 0) {
        for (int i = 0; i < index; ++i)
            if (nodes_[i].end >= oldEnd) nodes_[i].end += delta;  // the ancestors
        for (int i = oldEnd; i < static_cast<int>(nodes_.size()); ++i) {
            if (nodes_[i].parent >= oldEnd) nodes_[i].parent += delta;
            nodes_[i].end += delta;
        }
    }
    // The overlap is overwritten in place and just the difference is inserted or erased. This
    // comes after the index fixes above, which rely on the old positions.
    const int common = std::min(static_cast<int>(scratch_.size()), oldEnd - index);
    std::copy(scratch_.begin(), scratch_.begin() + common, nodes_.begin() + index);
    if (delta > 0) nodes_.insert(nodes_.begin() + oldEnd, scratch_.begin() + common, scratch_.end());
    else if (delta < 0) nodes_.erase(nodes_.begin() + index + common, nodes_.begin() + oldEnd);
    dirty_.push_back({index, Change::Shape});
}

// The subtree to lay out again when `index` changed shape: up through the layout groups whose
// sizes depend on it, and up to a scroll view whose viewport or content lies in it.
int LayoutTree::ShapeRoot(int index) const {
    int r = index;
    for (;;) {
        while (r > 0 && nodes_[nodes_[r].parent].group) r = nodes_[r].parent;
        int scroll = -1;
        // There is no early exit: the last match is the outermost scroll view, which covers the
        // inner ones.
        for (int a = nodes_[r].parent; a >= 0; a = nodes_[a].parent) {
            const ScrollRect* s = nodes_[a].scroll;
            if (s && (Contains(r, s->viewportObject()) || Contains(r, s->content.Get()))) scroll = a;
        }
        if (scroll < 0) return r;
        // The scroll view may itself be in a group or another scroll view, so the climb starts
        // over. It ends because r shrinks each time.
        r = scroll;
    }
}

bool LayoutTree::Contains(int index, const GameObject* go) const {
    for (; go; go = go->parent())
        if (go == nodes_[index].go) return true;
    return false;
}

// The node of `go` in the subtree of `index`, found down the chain of its parents.
int LayoutTree::FindBelow(int index, const GameObject* go) const {
    // Gives index itself when go is its object, and -1 when go lies outside or an object on the
    // way has no node, as when it is inactive.
    auto& chain = chain_;
    chain.clear();
    for (; go && go != nodes_[index].go; go = go->parent()) chain.push_back(go);
    if (!go) return -1;
    int at = index;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        int found = -1;
        for (int c = at + 1; c < nodes_[at].end; c = nodes_[c].end)
            if (nodes_[c].go == *it) {
                found = c;
                break;
            }
        if (found < 0) return -1;
        at = found;
    }
    return at;
}

void LayoutTree::LayOutRange(int from) {
    const int to = nodes_[from].end;
    const int p = nodes_[from].parent;
    Capture(from, to);
    for (int i = from; i < to; ++i) {
        // As a fresh collection leaves them.
        LayoutNode& n = nodes_[i];
        for (int a = 0; a < 2; ++a) n.size[a] = n.minSize[a] = n.preferredSize[a] = n.flexibleSize[a] = 0;
        n.ignoreLayout = n.element && n.element->ignoreLayout;
        n.needsSizes = n.fitter || (nodes_[n.parent].group && !n.ignoreLayout);
    }
    CalculateSizes(0, from, to);
    // During the horizontal pass the parent's height was the one before any vertical fitting.
    const float finalHeight = nodes_[p].size[1];
    // A child that takes its width from its height must see the same parent height as in a full
    // layout. If the parent was 100 high after the horizontal pass and then fitted to 300, the
    // range gets 100 here and 300 for the vertical pass.
    nodes_[p].size[1] = nodes_[p].heightAfterX;
    ResolveRects(0, from, to);
    nodes_[p].size[1] = finalHeight;
    CalculateSizes(1, from, to);
    ResolveRects(1, from, to);
    ApplyScrollViews(from, to);
    ResolveScreen(from, to);
    RangeBounds(from, to);
    Remember(from, to);
    for (int a = p; a >= 0; a = nodes_[a].parent) ancestors_.push_back(a);
    stats_.nodesLaidOut += to - from;
}

void LayoutTree::PlaceRange(int from) {
    const int to = nodes_[from].end;
    Capture(from, to);
    // Scroll views above clamp again when their viewport or content moved; outermost first.
    children_.clear();
    for (int a = nodes_[from].parent; a >= 0; a = nodes_[a].parent) {
        const ScrollRect* s = nodes_[a].scroll;
        if (s && (Contains(from, s->viewportObject()) || Contains(from, s->content.Get()))) children_.push_back(a);
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) ApplyScroll(*it);
    ApplyScrollViews(from, to);
    ResolveScreen(from, to);
    RangeBounds(from, to);
    Remember(from, to);
    for (int a = nodes_[from].parent; a >= 0; a = nodes_[a].parent) ancestors_.push_back(a);
    stats_.nodesPlaced += to - from;
}

// The layout steps write into the transforms, so their state is copied first. Entries are relative
// to from, and Remember must get the same range before the next Capture.
void LayoutTree::Capture(int from, int to) {
    shapesBefore_.resize(to - from);
    placementsBefore_.resize(to - from);
    for (int i = from; i < to; ++i) {
        shapesBefore_[i - from] = ShapeOf(nodes_[i].go->transform);
        placementsBefore_[i - from] = PlacementOf(nodes_[i].go->transform);
    }
}

// What the pass left is what the next one compares with; what it changed is looked at again
// (a range placed after it was laid out in the same pass keeps what laying out changed).
void LayoutTree::Remember(int from, int to) {
    for (int i = from; i < to; ++i) {
        LayoutNode& n = nodes_[i];
        const RectTransform& t = n.go->transform;
        n.shape = ShapeOf(t);
        n.placement = PlacementOf(t);
        uint8_t changed = 0;
        if (!(n.shape == shapesBefore_[i - from])) changed |= kReshaped;
        if (!(n.placement == placementsBefore_[i - from])) changed |= kMoved;
        // A node stamped in this pass was laid out before it was placed: its kReshaped bit
        // survives even though the second step finds the shape unchanged.
        n.unsettled = static_cast<uint8_t>((n.pass == pass_ ? n.unsettled : 0) | changed);
        n.pass = pass_;
        for (int k = 0; k < n.joinedCount; ++k) n.joined[k]->KeepLayoutInputs();
    }
}

int LayoutTree::LayoutChildCount(int index) const {
    int n = 0;
    ForEachLayoutChild(index, [&](int) { ++n; });
    return n;
}

void LayoutTree::CalculateSizes(int axis, int from, int to) {
    // Backwards, so that children are measured before the group above them reads their sizes.
    for (int i = to - 1; i >= from; --i) {
        LayoutNode& n = nodes_[i];
        if (!n.needsSizes) continue;
        float mn = 0, pref = 0, flex = -1;
        if (n.group) {
            n.group->CalculateLayout(*this, i, axis);
            mn = n.minSize[axis];
            pref = n.preferredSize[axis];
            flex = n.flexibleSize[axis];
        }
        Vector2 current{n.size[0], n.size[1]};
        for (ILayoutSource* s : n.sources) {
            if (!s) continue;
            LayoutSizes ls = s->CalculateLayoutSizes(axis, current, canvasScale_);
            mn = std::max(mn, ls.min);
            pref = std::max(pref, ls.preferred);
            flex = std::max(flex, ls.flexible);
        }
        if (n.element) {
            const LayoutElement& e = *n.element;
            float emin = axis == 0 ? e.minWidth : e.minHeight;
            float epref = axis == 0 ? e.preferredWidth : e.preferredHeight;
            float eflex = axis == 0 ? e.flexibleWidth : e.flexibleHeight;
            // The element replaces the value, even with a smaller one, and 0 counts as set.
            if (emin >= 0) mn = emin;
            if (epref >= 0) pref = epref;
            if (eflex >= 0) flex = eflex;
        }
        n.minSize[axis] = mn;
        // Preferred never drops below min: a text preferring 80 under an element with minWidth 100
        // gets 100 for both.
        n.preferredSize[axis] = std::max(mn, pref);
        n.flexibleSize[axis] = std::max(0.f, flex);
    }
}

// Solves size = parent * (anchorMax - anchorMin) + sizeDelta for sizeDelta. A parent of 400 with
// anchors 0 and 1 and a wanted size of 300 gives -100.
void LayoutTree::SetSizeWithCurrentAnchors(int index, int axis, float size) {
    LayoutNode& n = nodes_[index];
    RectTransform& t = n.go->transform;
    float parentSize = n.parent >= 0 ? nodes_[n.parent].size[axis] : n.size[axis];
    LayoutAxis(t.sizeDelta, axis) = size - parentSize * (LayoutAxis(t.anchorMax, axis) - LayoutAxis(t.anchorMin, axis));
    n.size[axis] = size;
}

// pos counts from the left edge, or downwards from the top edge, while canvas y points up. With
// pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30. Collapsed anchors make sizeDelta
// the size itself, so ResolveNodeSize later arrives at the same value.
void LayoutTree::SetChildAlongAxis(int child, int axis, float pos, float size) {
    RectTransform& t = nodes_[child].go->transform;
    float anchor = axis == 0 ? 0.f : 1.f;
    LayoutAxis(t.anchorMin, axis) = anchor;
    LayoutAxis(t.anchorMax, axis) = anchor;
    LayoutAxis(t.sizeDelta, axis) = size;
    LayoutAxis(t.anchoredPosition, axis) = axis == 0 ? pos + size * t.pivot.x : -pos - size * (1.f - t.pivot.y);
    nodes_[child].size[axis] = size;
}

void LayoutTree::SetChildPositionAlongAxis(int child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, LayoutAxis(nodes_[child].go->transform.sizeDelta, axis));
}

// The anchored size comes first, then the content fitter, then the aspect fitter, so a later one
// overrides an earlier one. The parent must already be resolved on this axis.
void LayoutTree::ResolveNodeSize(int i, int axis) {
    LayoutNode& n = nodes_[i];
    const LayoutNode& p = nodes_[n.parent];
    RectTransform& t = n.go->transform;
    n.size[axis] =
        p.size[axis] * (LayoutAxis(t.anchorMax, axis) - LayoutAxis(t.anchorMin, axis)) + LayoutAxis(t.sizeDelta, axis);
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
    // A zero, negative or non-finite ratio is treated as 1 instead of being divided by.
    float ratio = f.aspectRatio > 0 && std::isfinite(f.aspectRatio) ? f.aspectRatio : 1.f;
    RectTransform& t = n.go->transform;
    using Mode = AspectRatioFitter::AspectMode;
    switch (f.aspectMode) {
        case Mode::None:
            break;
        case Mode::WidthControlsHeight:
            if (axis == 1) SetSizeWithCurrentAnchors(i, 1, n.size[0] / ratio);
            else n.size[1] = n.size[0] / ratio;
            break;
        case Mode::HeightControlsWidth:
            // Works from the provisional height, because the real one is not known until after the
            // widths.
            if (axis == 0) SetSizeWithCurrentAnchors(i, 0, n.size[1] * ratio);
            break;
        case Mode::FitInParent:
        case Mode::EnvelopeParent: {
            const LayoutNode& p = nodes_[n.parent];
            float pw = p.size[0], ph = p.size[1];
            // In a 400 by 300 parent with ratio 2, full width gives 400 by 200: FitInParent keeps
            // it, while EnvelopeParent finds 200 too low and takes 600 by 300.
            float w = pw, h = pw / ratio;
            bool fit = f.aspectMode == Mode::FitInParent;
            if (fit ? h > ph : h < ph) {
                h = ph;
                w = ph * ratio;
            }
            t.anchorMin = {0, 0};
            t.anchorMax = {1, 1};
            LayoutAxis(t.anchoredPosition, axis) = 0;
            LayoutAxis(t.sizeDelta, axis) = (axis == 0 ? w - pw : h - ph);
            n.size[axis] = axis == 0 ? w : h;
            // The height is filled in early for the descendants and worked out again in the
            // vertical pass.
            if (axis == 0) {
                t.anchoredPosition.y = 0;
                t.sizeDelta.y = h - ph;
                n.size[1] = h;
            }
            break;
        }
    }
}

void LayoutTree::ResolveRects(int axis, int from, int to) {
    // Forwards, so a node has its size before its group places the children and before the
    // children resolve against it. Node 0 keeps the screen size set by FullRun.
    for (int i = from; i < to; ++i) {
        if (i > 0) ResolveNodeSize(i, axis);
        if (nodes_[i].group) nodes_[i].group->SetLayout(*this, i, axis);
    }
    if (axis == 0)
        for (int i = from; i < to; ++i) nodes_[i].heightAfterX = nodes_[i].size[1];
}

void LayoutTree::ApplyScroll(int i) {
    ScrollRect* s = nodes_[i].scroll;
    GameObject* vp = s->viewportObject();
    GameObject* content = s->content.Get();
    if (!vp || !content) return;
    const int vpi = FindBelow(i, vp);
    const int ci = vpi < 0 ? -1 : FindBelow(vpi, content);
    // Content must sit directly in the viewport for the clamping arithmetic to hold.
    if (ci < 0 || nodes_[ci].parent != vpi) return;
    Vector2 scale{canvasScale_, canvasScale_};
    // Multiplies the local scales from the viewport up to just below the root; the nodes' own
    // scale fields are set later, in ResolveScreen.
    for (const GameObject* g = vp; g && g != nodes_[0].go; g = g->parent()) {
        scale.x *= g->transform.localScale.x;
        scale.y *= g->transform.localScale.y;
    }
    s->ApplyLayout({nodes_[vpi].size[0], nodes_[vpi].size[1]}, {nodes_[ci].size[0], nodes_[ci].size[1]}, scale);
}

void LayoutTree::ApplyScrollViews(int from, int to) {
    for (int i = from; i < to; ++i)
        if (nodes_[i].scroll) ApplyScroll(i);
}

void LayoutTree::ResolveScreen(int from, int to) {
    for (int i = from; i < to; ++i) {
        LayoutNode& n = nodes_[i];
        RectTransform& t = n.go->transform;
        if (i == 0) {
            // origin is the bottom-left corner in screen pixels. Screen y grows downwards, so for
            // the root it is the full screen height.
            n.origin = {0, screenSizePx_.y};
            n.scale = {canvasScale_, canvasScale_};
            t.screenRect = {0, 0, screenSizePx_.x, screenSizePx_.y};
            t.lossyScale = {1, 1};
            continue;
        }
        const LayoutNode& p = nodes_[n.parent];
        const RectTransform& pt = p.go->transform;
        float ax0 = p.size[0] * t.anchorMin.x, ax1 = p.size[0] * t.anchorMax.x;
        float ay0 = p.size[1] * t.anchorMin.y, ay1 = p.size[1] * t.anchorMax.y;
        // Take a parent with origin (0, 1280) and scale 1, and a 100 by 50 object with pivot 0.5,
        // placed at (100, 100) from its bottom-left corner. The pivot lands at (100, 1180), the
        // origin at (50, 1205), and the rectangle is (50, 1155, 100, 50).
        Vector2 pivotLocal{ax0 + (ax1 - ax0) * t.pivot.x + t.anchoredPosition.x,
                           ay0 + (ay1 - ay0) * t.pivot.y + t.anchoredPosition.y};
        Vector2 pivotScreen{p.origin.x + pivotLocal.x * p.scale.x, p.origin.y - pivotLocal.y * p.scale.y};
        n.scale = {p.scale.x * t.localScale.x, p.scale.y * t.localScale.y};
        float w = n.size[0] * n.scale.x, h = n.size[1] * n.scale.y;
        n.origin = {pivotScreen.x - w * t.pivot.x, pivotScreen.y + h * t.pivot.y};
        float x0 = n.origin.x, x1 = n.origin.x + w;
        float y0 = n.origin.y - h, y1 = n.origin.y;
        // A negative scale makes w or h negative and swaps the edges, so the rectangle is
        // normalised. Rotation is not part of it.
        t.screenRect = {std::min(x0, x1), std::min(y0, y1), std::fabs(w), std::fabs(h)};
        t.lossyScale = {pt.lossyScale.x * t.localScale.x, pt.lossyScale.y * t.localScale.y};
        for (ILayoutSource* s : n.sources)
            if (s) s->OnLayoutResolved({n.size[0], n.size[1]}, canvasScale_);
    }
}

namespace {
void UniteBounds(Rect& p, const Rect& c) {
    const float x0 = std::min(p.x, c.x), y0 = std::min(p.y, c.y);
    const float x1 = std::max(p.x + p.width, c.x + c.width), y1 = std::max(p.y + p.height, c.y + c.height);
    p = {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// A rotated object may reach anywhere, so its bounds are open.
void LayoutTree::OwnBounds(int index) {
    constexpr float kOpen = 1e30f;
    RectTransform& t = nodes_[index].go->transform;
    t.subtreeRect = t.localRotation != 0.f ? Rect{-kOpen, -kOpen, 2 * kOpen, 2 * kOpen} : t.screenRect;
    t.subtreeKnown = true;
}

// Subtree bounds bottom-up, each parent taking its children last one first.
void LayoutTree::RangeBounds(int from, int to) {
    for (int i = from; i < to; ++i) OwnBounds(i);
    // Backwards, so a child's bounds are complete before they go into its parent's. The root of
    // the range stops here; Run updates its ancestors afterwards.
    for (int i = to - 1; i > from; --i)
        UniteBounds(nodes_[nodes_[i].parent].go->transform.subtreeRect, nodes_[i].go->transform.subtreeRect);
}

void LayoutTree::ChildBounds(int index) {
    OwnBounds(index);
    children_.clear();
    for (int c = index + 1; c < nodes_[index].end; c = nodes_[c].end) children_.push_back(c);
    Rect& own = nodes_[index].go->transform.subtreeRect;
    // Last child first, as in RangeBounds: each union rounds its width and height, so another
    // order could give slightly different edges.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        UniteBounds(own, nodes_[*it].go->transform.subtreeRect);
}

}  // namespace Platform
