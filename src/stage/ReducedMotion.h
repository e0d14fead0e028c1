#pragma once

namespace Quillora::GamePlay {

// The player's "reduce motion" switch, kept in preferences: the stage then holds still (no
// background sway or pan, zooms and phones placed at once) and what would slide fades instead.
// Off by default.
class ReducedMotion {
public:
    static constexpr const char* KEY = "_isReducedMotionEnabled";
    static bool Enabled();
    static void SetEnabled(bool on);
};

}  // namespace Quillora::GamePlay
