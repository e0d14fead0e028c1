#pragma once

namespace quillora::server::util {

// Cores this process may run on (its affinity mask, so `taskset` counts), at least 1.
int UsableCores();

// Request threads for a pool of mostly short, CPU-bound requests: twice the cores, at least 4.
// More threads only add switches between them; a request that waits long (password hashing)
// has its own pool.
int DefaultRequestThreads();

} // namespace quillora::server::util
