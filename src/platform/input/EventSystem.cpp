/*
 * Turns raw pointer, wheel and keyboard input into calls on the handler interfaces of components.
 * A press finds the topmost object under the pointer and remembers which components handle its
 * click, press and drag; later moves and the release work on those remembered targets, so a
 * gesture stays with the object where it began. Moving far enough changes a press into a drag,
 * which rules out the click. Text input goes to the one focused component, which presses elsewhere
 * and FocusNext can change.
 */
#include "platform/input/EventSystem.h"

#include <cmath>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"

namespace Platform {

namespace {
EventSystem* g_current = nullptr;

// Gives null both for an empty handle and for a component that lacks the interface.
template <class I>
I* As(const Handle<Component>& h) {
    return h ? dynamic_cast<I*>(h.Get()) : nullptr;
}
}  // namespace

// The newest system becomes current and remembers the one before it, so destroying it brings that
// one back.
EventSystem::EventSystem() : previous_(g_current) { g_current = this; }

EventSystem::~EventSystem() {
    if (g_current == this) g_current = previous_;
}

EventSystem& EventSystem::current() {
    if (!g_current) {
        // Lives for the whole run, like the scene it serves.
        static std::unique_ptr<EventSystem> fallback;
        fallback = std::make_unique<EventSystem>();
    }
    return *g_current;
}

GameObject* EventSystem::RaycastTop(Vector2 px) {
    Canvas::RootCanvases(canvases_, scene);
    if (relayoutBeforeRaycast)
        for (Canvas* c : canvases_) c->Relayout();
    // Goes from the last canvas to the first, so a later one wins where they overlap.
    for (size_t i = canvases_.size(); i-- > 0;) {
        GameObject* root = canvases_[i]->gameObject();
        if (!root || !canvases_[i]->hasLayout()) continue;
        if (GameObject* hit = RaycastTree(*root, px, true, false, {})) return hit;
    }
    return nullptr;
}

// Searches children before the object itself, last child first, and returns the first hit. The
// blocking flag and clip rectangle are passed down by value, so a group or mask affects only its
// own subtree.
GameObject* EventSystem::RaycastTree(GameObject& go, Vector2 px, bool blocks, bool clipped, const Rect& clip) {
    Rect k = clip;
    bool kc = clipped;
    for (auto& c : go.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()))
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : (blocks && g->blocksRaycasts);
        else if (dynamic_cast<RectMask2D*>(c.get())) {
            // Nested masks narrow each other: spans 0..100 and 50..150 leave 50..100.
            k = kc ? IntersectRects(k, go.transform.screenRect) : go.transform.screenRect;
            kc = true;
        }
    }
    // Nothing under a mask can be hit outside it.
    if (kc && !k.Contains(px)) return nullptr;
    for (size_t i = go.childCount(); i-- > 0;) {
        GameObject* ch = go.GetChild(i);
        if (!ch->IsAlive() || !ch->activeSelf()) continue;
        if (GameObject* hit = RaycastTree(*ch, px, blocks, kc, k)) return hit;
    }
    // Tested only after the children, since a child may lie outside its parent's rectangle or turn
    // blocking back on.
    if (!blocks || !go.transform.screenRect.Contains(px)) return nullptr;
    for (auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsAlive() && g->enabled() && g->raycastTarget) return &go;
    }
    return nullptr;
}

void EventSystem::PointerDown(Vector2 px) {
    // A second press without a release first ends the old gesture at its last position.
    if (down_) PointerUp(lastPos_);
    GameObject* hit = RaycastTop(px);
    down_ = true;
    dragging_ = false;
    pressPos_ = lastPos_ = px;
    pressHit_ = hit;
    Component* click = FindHandler<IPointerClickHandler>(hit);
    // Pressing anywhere but the focused field ends its editing.
    if (focused_ && focused_.Get() != click) ClearFocus();
    pressClick_ = click;
    pressDown_ = FindHandler<IPointerDownHandler>(hit);
    dragTarget_ = FindHandler<IDragHandler>(hit);
    if (auto* h = As<IPointerDownHandler>(pressDown_)) {
        PointerEventData e{px, px, {}, hit};
        h->OnPointerDown(e);
    }
}

// Without a press only the position is tracked. During one, nothing is sent until the distance
// from the press point reaches dragThreshold.
void EventSystem::PointerMove(Vector2 px) {
    if (!down_) {
        lastPos_ = px;
        return;
    }
    Vector2 delta = px - lastPos_;
    lastPos_ = px;
    PointerEventData e{px, pressPos_, delta, pressHit_.Get()};
    if (!dragging_) {
        Vector2 moved = px - pressPos_;
        // The distance is a straight line from the press, not a sum of steps: a move of (6, 8)
        // counts as 10 and starts a drag at a threshold of 10.
        if (!dragTarget_ || std::hypot(moved.x, moved.y) < dragThreshold) return;
        dragging_ = true;
        // A press that turned into a drag no longer clicks.
        if (auto* h = As<IPointerUpHandler>(pressDown_)) h->OnPointerUp(e);
        pressDown_.Reset();
        pressClick_.Reset();
        if (auto* h = As<IBeginDragHandler>(dragTarget_)) h->OnBeginDrag(e);
        // The whole movement since the press counts, so the content follows the finger.
        e.delta = moved;
    }
    // The handle is resolved again because OnBeginDrag may have destroyed the target.
    if (auto* h = As<IDragHandler>(dragTarget_)) h->OnDrag(e);
}

// Sends the up event first, then either the end of the drag or a click, never both.
void EventSystem::PointerUp(Vector2 px) {
    if (!down_) return;
    // Cleared before any handler runs, so a nested PointerUp returns at once.
    down_ = false;
    PointerEventData e{px, pressPos_, px - lastPos_, pressHit_.Get()};
    lastPos_ = px;
    if (auto* h = As<IPointerUpHandler>(pressDown_)) h->OnPointerUp(e);
    pressDown_.Reset();
    if (dragging_) {
        dragging_ = false;
        if (auto* h = As<IEndDragHandler>(dragTarget_)) h->OnEndDrag(e);
        dragTarget_.Reset();
        pressClick_.Reset();
        return;
    }
    dragTarget_.Reset();
    Component* pressed = pressClick_.Get();
    pressClick_.Reset();
    if (!pressed) return;
    // A click needs the release to resolve to the same handler as the press. The exact object may
    // differ, for example two children of one button that leave the click to it.
    GameObject* hit = RaycastTop(px);
    e.hitObject = hit;
    if (FindHandler<IPointerClickHandler>(hit) != pressed) return;
    if (auto* h = dynamic_cast<IPointerClickHandler*>(pressed)) h->OnPointerClick(e);
}

void EventSystem::Scroll(Vector2 px, Vector2 notches) {
    if (notches.x == 0 && notches.y == 0) return;
    GameObject* hit = RaycastTop(px);
    if (auto* h = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(hit))) {
        PointerEventData e{px, px, {}, hit};
        e.scrollDelta = notches;
        h->OnScroll(e);
    }
}

void EventSystem::TypeText(std::string_view utf8) {
    // Without a focused receiver the text is dropped.
    if (auto* r = As<ITextInputReceiver>(focused_)) r->TypeText(utf8.data(), utf8.size());
}

void EventSystem::Backspace() {
    if (auto* r = As<ITextInputReceiver>(focused_)) r->Backspace();
}

void EventSystem::Submit() {
    if (auto* r = As<ITextInputReceiver>(focused_)) r->Submit();
}

void EventSystem::SetFocus(Component* receiver) {
    Component* old = focused_.Get();
    if (old == receiver) return;
    // Focus changes before the old receiver is told, so its OnFocusLost already sees the new
    // state.
    focused_ = receiver;
    if (auto* r = dynamic_cast<ITextInputReceiver*>(old)) r->OnFocusLost();
}

void EventSystem::ClearFocus() {
    Component* old = focused_.Get();
    focused_.Reset();
    if (auto* r = dynamic_cast<ITextInputReceiver*>(old)) r->OnFocusLost();
}

// Lists an object's own receivers before those of its children, in child order; this is the order
// FocusNext steps through.
void EventSystem::CollectReceivers(GameObject& go, std::vector<Component*>& out) {
    for (auto& c : go.components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<ITextInputReceiver*>(c.get())) out.push_back(c.get());
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject* ch = go.GetChild(i);
        if (ch->IsAlive() && ch->activeSelf()) CollectReceivers(*ch, out);
    }
}

// Tries each field once, wrapping round at the ends, until one accepts the focus.
void EventSystem::FocusNext(bool backwards) {
    Canvas::RootCanvases(canvases_, scene);
    std::vector<Component*> fields;
    for (Canvas* c : canvases_)
        if (GameObject* root = c->gameObject(); root && root->activeInHierarchy()) CollectReceivers(*root, fields);
    if (fields.empty()) return;
    const size_t n = fields.size();
    size_t at = n;  // none focused: start before the first (or after the last)
    for (size_t i = 0; i < n; ++i)
        if (fields[i] == focused_.Get()) at = i;
    for (size_t step = 1; step <= n; ++step) {
        // With three fields and the last focused, forward tries 0, then 1, then reaches 2 and
        // stops. With none focused, backwards tries 2, 1, 0.
        size_t i = at == n ? (backwards ? n - step : step - 1) : (backwards ? (at + n - step) % n : (at + step) % n);
        if (fields[i] == focused_.Get()) return;
        // A field may decline through TakeFocus, and the search then moves on.
        if (auto* r = dynamic_cast<ITextInputReceiver*>(fields[i]); r && r->TakeFocus()) return;
    }
}

}  // namespace Platform
