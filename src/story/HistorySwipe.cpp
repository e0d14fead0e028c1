#include "story/HistorySwipe.h"

#include <cmath>

#include "story/GamePlayScreen.h"

namespace Quillora::GamePlay {

bool HistorySwipe::IsSwipeDown(Platform::Vector2 from, Platform::Vector2 to, float height) {
    const float dy = to.y - from.y, dx = std::fabs(to.x - from.x);
    return height > 0 && dy >= MIN_SHARE * height && dy > 2.f * dx;
}

void HistorySwipe::OnBeginDrag(const Platform::PointerEventData& /*e*/) {}
void HistorySwipe::OnDrag(const Platform::PointerEventData& /*e*/) {}

void HistorySwipe::OnEndDrag(const Platform::PointerEventData& e) {
    GamePlayScreen* s = screen.Get();
    if (!s) return;
    const float height = gameObject()->transform.screenRect.height;
    if (IsSwipeDown(e.pressPosition, e.position, height)) {
        s->HistoryClickEvent();
        return;
    }
    const Platform::Vector2 moved = e.position - e.pressPosition;
    if (std::hypot(moved.x, moved.y) >= TAP_SLOP) return;
    // The press became a drag only because this swipe listens for one: give the click to
    // whatever it would have reached (an answer button, the story itself).
    for (Platform::GameObject* go = e.hitObject; go; go = go->parent())
        for (auto& c : go->components())
            if (auto* h = dynamic_cast<Platform::IPointerClickHandler*>(c.get()); h && c->IsAlive() && c->enabled()) {
                h->OnPointerClick(e);
                return;
            }
}

void HistorySwipe::RemapReferences(const Platform::ReferenceRemap& remap) { remap.Fix(screen); }

}  // namespace Quillora::GamePlay
