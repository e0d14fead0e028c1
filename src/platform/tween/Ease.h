#pragma once

namespace Platform {

// Named easing curves. Every curve maps 0 to 0 and 1 to 1 exactly.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for linear progress t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

// "linear", "in-quad", "outCubic", "InOutQuart"… → the ease; unknown names give `fallback`.
Ease EaseFromName(const char* name, Ease fallback);

}  // namespace Platform
