#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"

namespace Platform {

class Scene;
class Canvas;

// Routes pointer and keyboard input to the interface. A raycast goes from the top canvas
// (highest sortingOrder, later root first) down, and inside a canvas from the last-drawn
// object back: the first active, enabled Graphic with raycastTarget whose rectangle holds
// the point, inside every clipping mask above it, and not under a canvas group that lets
// rays through, is hit. The hit object's nearest handler (itself, then its parents) gets
// the event. A press that moves further than dragThreshold becomes a drag of the nearest
// drag handler and no longer clicks.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The live instance (the most recently created one still alive), created on first use.
    static EventSystem& current();

    float dragThreshold = 10.f;  // screen pixels
    // Lays out every canvas again before a raycast, so taps see the tree as it is now.
    bool relayoutBeforeRaycast = true;
    // Scene to look in; null: the current scene.
    Scene* scene = nullptr;

    GameObject* RaycastTop(Vector2 px);

    void PointerDown(Vector2 px);
    void PointerMove(Vector2 px);
    void PointerUp(Vector2 px);
    void Tap(Vector2 px) {
        PointerDown(px);
        PointerUp(px);
    }
    bool pointerIsDown() const { return down_; }

    // A wheel turn goes to the nearest scroll handler under the pointer.
    void Scroll(Vector2 px, Vector2 notches);

    // Keyboard input for the focused field.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();

    // Focus of text input; setting a new one ends editing on the previous one.
    void SetFocus(Component* receiver);
    void ClearFocus();
    // Tab: the next field (in drawing order, over every canvas) that takes the focus, after
    // the focused one; from the first one when none is focused. Shift+Tab goes backwards.
    void FocusNext(bool backwards = false);
    Component* focused() const { return focused_.Get(); }

    // Nearest enabled component implementing I on `go` or its parents.
    template <class I>
    static Component* FindHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->parent())
            for (auto& c : g->components())
                if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
        return nullptr;
    }

private:
    GameObject* RaycastTree(GameObject& go, Vector2 px, bool blocks, bool clipped, const Rect& clip);
    static void CollectReceivers(GameObject& go, std::vector<Component*>& out);

    EventSystem* previous_ = nullptr;
    bool down_ = false;
    bool dragging_ = false;
    Vector2 pressPos_{}, lastPos_{};
    Handle<GameObject> pressHit_;
    Handle<Component> pressDown_, pressClick_, dragTarget_;
    Handle<Component> focused_;
    std::vector<Canvas*> canvases_;
};

}  // namespace Platform
