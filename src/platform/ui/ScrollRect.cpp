/*
 * Moves the content's anchoredPosition in answer to drags, the wheel, inertia and requested
 * normalised positions, and leaves the limits to the layout pass. Input handlers and Update shift
 * the content at once; ApplyLayout later stores the final sizes, applies pending positions and
 * clamps. The stored sizes serve later calls, so before the first layout a requested position just
 * waits in pending_. Drag movement gathers in dragAccum_ until Update turns it into velocity.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

GameObject* ScrollRect::viewportObject() const { return viewport ? viewport.Get() : gameObject(); }

void ScrollRect::JoinLayout(LayoutNode& node) { node.scroll = this; }

bool ScrollRect::LayoutInputsChanged() const { return pending_[0] || pending_[1] || !(laidOut_ == LayoutKey()); }

// The kept pointers are only compared, never followed, so they may outlive their objects.
void ScrollRect::KeepLayoutInputs() { laidOut_ = LayoutKey(); }

// Content's left or bottom edge, measured from the viewport's. With viewport 100, content 300,
// anchors and pivot at 1 and position 0, the pivot sits at 100 and the edge at -200.
float ScrollRect::ContentMin(int axis, Vector2 vp, Vector2 cs) const {
    const RectTransform& t = content->transform;
    float a0 = AxisOf(vp, axis) * AxisOf(t.anchorMin, axis), a1 = AxisOf(vp, axis) * AxisOf(t.anchorMax, axis);
    float pivotPos = a0 + (a1 - a0) * AxisOf(t.pivot, axis) + AxisOf(t.anchoredPosition, axis);
    return pivotPos - AxisOf(cs, axis) * AxisOf(t.pivot, axis);
}

void ScrollRect::ApplyLayout(Vector2 vp, Vector2 cs, Vector2 ppu) {
    viewportSize_ = vp;
    contentSize_ = cs;
    // OnDrag divides by these, so a zero scale becomes 1.
    pixelsPerUnit_ = {ppu.x != 0 ? std::fabs(ppu.x) : 1.f, ppu.y != 0 ? std::fabs(ppu.y) : 1.f};
    hasSizes_ = true;
    if (!content) return;
    for (int axis = 0; axis < 2; ++axis) {
        bool on = axis == 0 ? horizontal : vertical;
        if (!on) {
            pending_[axis].reset();
            continue;
        }
        // Runs before the clamp, so a position outside 0..1 is still limited. The setter fills
        // pending_ again, hence the reset after it; otherwise each pass would ask for another.
        if (pending_[axis]) {
            SetNormalizedPosition(*pending_[axis], axis);
            pending_[axis].reset();
        }
        if (movementType != MovementType::Clamped) continue;
        float min = ContentMin(axis, vp, cs);
        float extra = AxisOf(vp, axis) - AxisOf(cs, axis);
        float target;
        if (extra >= 0) {
            // Smaller than the viewport: the content's pivot decides where it rests (top for a
            // pivot at the top, as chat lists expect).
            target = extra * AxisOf(content->transform.pivot, axis);
        } else {
            // Content 300 in a viewport of 100 may have its edge from -200 (far end flush) to 0
            // (near end flush).
            target = std::clamp(min, extra, 0.f);
        }
        if (std::fabs(target - min) > 1e-4f) {
            AxisOf(content->transform.anchoredPosition, axis) += target - min;
            // Inertia stops on the axis that hit its limit; the other keeps gliding.
            AxisOf(velocity, axis) = 0;
        }
    }
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!hasSizes_ || !content) return 0;
    float hidden = AxisOf(contentSize_, axis) - AxisOf(viewportSize_, axis);
    if (hidden <= 1e-4f) return 0;
    return -ContentMin(axis, viewportSize_, contentSize_) / hidden;
}

void ScrollRect::SetNormalizedPosition(float v, int axis) {
    // Applied now from the last layout and again at the next one, when sizes may have changed.
    pending_[axis] = v;
    if (!hasSizes_ || !content) return;
    float hidden = AxisOf(contentSize_, axis) - AxisOf(viewportSize_, axis);
    if (hidden <= 0) return;
    float min = ContentMin(axis, viewportSize_, contentSize_);
    // The edge belongs at -v * hidden: with 200 hidden, 0.25 puts it at -50.
    AxisOf(content->transform.anchoredPosition, axis) += -v * hidden - min;
    velocity = {};
}

void ScrollRect::MoveContent(Vector2 d) {
    if (!content) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    content->transform.anchoredPosition += d;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity = {};
    // A position still pending would pull the content away from the pointer at the next layout.
    pending_[0].reset();
    pending_[1].reset();
    dragAccum_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    // Screen y grows downwards, canvas y upwards.
    Vector2 d{e.delta.x / pixelsPerUnit_.x, -e.delta.y / pixelsPerUnit_.y};
    MoveContent(d);
    dragAccum_ += d;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!content || dragging_) return;
    Vector2 n = e.scrollDelta;
    // With the default sensitivity, y = 1 becomes x = -1 and moves the content 60 units right.
    if (!vertical && horizontal && n.x == 0) n = {-n.y, 0};
    // Turning the wheel away shows what is above: the content moves down (canvas y is up),
    // and what is to the left: the content moves right.
    Vector2 d{-n.x * scrollSensitivity, -n.y * scrollSensitivity};
    velocity = {};
    pending_[0].reset();
    pending_[1].reset();
    MoveContent(d);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Update(float dt) {
    if (dt <= 0) return;
    if (dragging_) {
        // Blends towards this frame's speed, by 0.2 at dt 0.02 and fully from 0.1 up. Frames
        // without movement pull it towards zero, so holding still before release weakens the
        // glide.
        if (inertia) velocity = Vector2::Lerp(velocity, dragAccum_ / dt, std::min(1.f, dt * 10.f));
        dragAccum_ = {};
        return;
    }
    if (!inertia || (std::fabs(velocity.x) < 1.f && std::fabs(velocity.y) < 1.f)) {
        velocity = {};
        return;
    }
    MoveContent(velocity * dt);
    // The power makes the slowdown independent of frame rate: two steps of dt / 2 keep as much as
    // one of dt.
    float keep = std::pow(decelerationRate, dt);
    velocity = velocity * keep;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::RemapReferences(const ReferenceRemap& remap) {
    remap.Fix(content);
    remap.Fix(viewport);
}

}  // namespace Platform
