#pragma once

#include "platform/tween/TweenHandle.h"

namespace Platform {
class CanvasGroup;
class GameObject;
}  // namespace Platform

namespace Quillora::GamePlay {

// The player's "reduce motion" switch, kept in preferences: the stage then holds still (no
// background sway or pan, zooms and phones placed at once) and what would slide fades instead.
// Off by default.
class ReducedMotion {
public:
    static constexpr const char* KEY = "_isReducedMotionEnabled";
    static bool Enabled();
    static void SetEnabled(bool on);

    // The canvas group that fades `go`'s whole subtree (added on first use).
    static Platform::CanvasGroup* Group(Platform::GameObject* go);
    // Fades `go`'s subtree from `from` to `to`, kept with `go` (killing go's tweens stops it).
    // The start is `from` whenever the tween starts, so it may sit in a sequence at any time.
    static Platform::TweenHandle Fade(Platform::GameObject* go, float from, float to, float duration);
};

}  // namespace Quillora::GamePlay
