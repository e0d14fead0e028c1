/*
 * Sizes the request pool from the process's affinity mask, or from the hardware count when the
 * mask cannot be read.
 */
#include "util/Cores.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace quillora::server::util {

int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int DefaultRequestThreads()
{
    return std::max(4, 2 * UsableCores());
}

} // namespace quillora::server::util
