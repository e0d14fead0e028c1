#pragma once

#include "platform/render/AccelerationTable.h"

namespace Platform {

// Asks the display which OpenGL driver it would give a window: a hidden 1x1 window with a GL
// context, read and thrown away, in a child process. Call before SDL's video is started.
class GlProbe {
public:
    // A probe in flight: Start forks the child, Finish reads its answer, so the caller can
    // start its own video in between (the child's GL driver loads meanwhile).
    struct Pending {
        AccelerationTable::Probe ready;  // the answer when no child was needed
        int fd = -1;                     // the child's answer pipe
        int child = -1;
    };
    static Pending Start();
    static AccelerationTable::Probe Finish(Pending& pending);
    static AccelerationTable::Probe Run();

private:
    // The probe itself, in this process; SDL's video must already be started.
    static AccelerationTable::Probe RunHere();
};

}  // namespace Platform
