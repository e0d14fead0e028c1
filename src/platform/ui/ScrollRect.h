#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

// A scroll view: `content` (a child of `viewport`, usually sized by a ContentSizeFitter)
// moves inside `viewport` (default: this object; give it a RectMask2D to clip). Positions are
// clamped during the layout pass so the content always covers the viewport; normalised
// positions are 0 at the left / bottom and 1 at the right / top.
class ScrollRect : public ComponentT<ScrollRect>,
                   public ILayoutParticipant,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Handle<GameObject> content;
    Handle<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vector2 velocity{};               // canvas units per second, y up
    float scrollSensitivity = 60.f;   // canvas units per wheel notch
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p) {
        SetNormalizedPosition(p.x, 0);
        SetNormalizedPosition(p.y, 1);
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging_; }

    void Update(float deltaTime) override;
    ILayoutParticipant* AsLayoutParticipant() override { return this; }
    void JoinLayout(LayoutNode& node) override;
    bool LayoutInputsChanged() const override;
    void KeepLayoutInputs() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    // The wheel: a view that scrolls only sideways takes the wheel's turn as sideways.
    void OnScroll(const PointerEventData& e) override;
    void RemapReferences(const ReferenceRemap& remap) override;

    // Layout pass: sizes of viewport and content are final; clamps and applies pending positions.
    void ApplyLayout(Vector2 viewportSize, Vector2 contentSize, Vector2 pixelsPerUnit);
    GameObject* viewportObject() const;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float v, int axis);
    float ContentMin(int axis, Vector2 viewportSize, Vector2 contentSize) const;
    void MoveContent(Vector2 deltaUnits);

    Vector2 viewportSize_{};
    Vector2 contentSize_{};
    Vector2 pixelsPerUnit_{1, 1};
    bool hasSizes_ = false;
    std::optional<float> pending_[2];
    bool dragging_ = false;
    Vector2 dragAccum_{};
    // What the last layout pass clamped with; a pending position always asks for a pass.
    struct LayoutInputs {
        const GameObject* content = nullptr;
        const GameObject* viewport = nullptr;
        bool horizontal = true, vertical = true;
        MovementType movementType = MovementType::Clamped;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs LayoutKey() const { return {content.Get(), viewportObject(), horizontal, vertical, movementType}; }
    LayoutInputs laidOut_;
};

}  // namespace Platform
