#pragma once

#include "platform/render/AccelerationTable.h"

namespace Platform {

// Asks the display which OpenGL driver it would give a window: a hidden 1x1 window with a GL
// context, read and thrown away. SDL's video must already be started.
class GlProbe {
public:
    static AccelerationTable::Probe Run();
};

}  // namespace Platform
