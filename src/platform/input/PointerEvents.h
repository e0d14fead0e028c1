#pragma once

#include "platform/core/Math.h"

namespace Platform {

class GameObject;

struct PointerEventData {
    Vector2 position{};               // screen pixels, y down
    Vector2 pressPosition{};          // where the pointer went down
    Vector2 delta{};                  // movement since the previous event
    GameObject* hitObject = nullptr;  // what the raycast found at this event
    Vector2 scrollDelta{};            // wheel notches, y > 0 away from the player
};

// Handlers are looked up on the hit object and then its parents; the nearest enabled
// component implementing the interface gets the event.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// A mouse wheel over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

// The focused text field: typed text, Backspace and Enter go to it.
class ITextInputReceiver {
public:
    virtual ~ITextInputReceiver() = default;
    virtual void TypeText(const char* utf8, size_t length) = 0;
    virtual void Backspace() = 0;
    virtual void Submit() = 0;
    virtual void OnFocusLost() = 0;
    // Tab reached this receiver: takes the focus if it can be edited now.
    virtual bool TakeFocus() { return false; }
};

}  // namespace Platform
