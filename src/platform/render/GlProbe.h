#pragma once

#include "platform/render/AccelerationTable.h"

namespace Platform {

// Asks the display which OpenGL driver it would give a window: a hidden 1x1 window with a GL
// context, read and thrown away, in a child process. Call before SDL's video is started.
class GlProbe {
public:
    static AccelerationTable::Probe Run();

private:
    // The probe itself, in this process; SDL's video must already be started.
    static AccelerationTable::Probe RunHere();
};

}  // namespace Platform
