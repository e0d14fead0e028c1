// Launch of the headless client to its first rendered frame: the time from spawning
// `quillora --headless --virtual-time --control stdio` until it answers its first command
// (the loop renders the first frame before it reads any command).
#include <benchmark/benchmark.h>

#include "ChildProcess.h"

static void BM_LaunchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ChildProcess p;
        if (!p.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--data-dir",
                      "/tmp/quillora-bench-launch"})) {
            state.SkipWithError("could not start quillora");
            return;
        }
        p.WriteLine(R"({"cmd":"quit"})");
        auto line = p.ReadLine(10);
        if (!line) {
            state.SkipWithError("no answer from quillora");
            return;
        }
        state.PauseTiming();
        p.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
