#pragma once

#include "platform/core/Math.h"

namespace Quillora::GamePlay {

// The screen size in pixels as the engine sees it this frame; the reference phone size
// when no engine runs (tools and tests that build the stage alone).
Platform::Vector2 CurrentScreenSize();

}  // namespace Quillora::GamePlay
