#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/PointerEvents.h"

namespace Quillora::GamePlay {

class GamePlayScreen;

// A downward swipe over the story opens the history. A press that wanders a little without
// being a swipe still counts as the tap it was meant to be, so the story goes on as before.
// Lists of their own (the phone's messages) take their drags themselves.
class HistorySwipe : public Platform::ComponentT<HistorySwipe>,
                     public Platform::IBeginDragHandler,
                     public Platform::IDragHandler,
                     public Platform::IEndDragHandler {
public:
    // A swipe goes down at least this share of the screen's height, mostly straight down.
    static constexpr float MIN_SHARE = 0.08f;
    // A press that moved less than this (screen pixels) is a tap.
    static constexpr float TAP_SLOP = 30.f;

    Platform::Handle<GamePlayScreen> screen;

    // Whether a press from `from` to `to` (screen pixels, y down) on a screen `height` pixels
    // tall is a downward swipe.
    static bool IsSwipeDown(Platform::Vector2 from, Platform::Vector2 to, float height);

    void OnBeginDrag(const Platform::PointerEventData& e) override;
    void OnDrag(const Platform::PointerEventData& e) override;
    void OnEndDrag(const Platform::PointerEventData& e) override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::GamePlay
