// Launch of the client, measured from spawning the process:
// - to its first rendered frame (the loop renders before it reads any command);
// - to the interactive title screen and to the home screen, against the reference server
//   on loopback (`quillora --headless --virtual-time`: the splash's own waits are game time,
//   so the figure is the client's real cost plus the loopback answers).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "support/BenchServer.h"

namespace fs = std::filesystem;

namespace {

std::string Wait(const std::string& path) {
    return R"({"cmd":"wait","path":")" + path + R"(","visible":true,"timeout":30})";
}

// One reference server for all runs of this program.
BenchServer& TheServer() {
    static BenchServer s("launch");
    return s;
}

void Launch(benchmark::State& state, const std::vector<std::string>& extra, const std::string& firstCommand,
            const std::string& dataDir) {
    std::vector<std::string> argv = {QUILLORA_BIN, "--headless", "--virtual-time", "--control",
                                     "stdio",      "--data-dir", dataDir};
    argv.insert(argv.end(), extra.begin(), extra.end());
    ChildProcess p;
    if (!p.Start(argv)) {
        state.SkipWithError("could not start quillora");
        return;
    }
    p.WriteLine(firstCommand);
    auto line = p.ReadLine(30);
    if (!line || line->find("\"ok\":true") == std::string::npos) state.SkipWithError("the client did not get there");
    state.PauseTiming();
    p.WriteLine(R"({"cmd":"quit"})");
    p.Stop();
    state.ResumeTiming();
}

}  // namespace

static void BM_LaunchToFirstFrame(benchmark::State& state) {
    for (auto _ : state)
        Launch(state, {"--server", "http://127.0.0.1:1"}, R"({"cmd":"state"})", "/tmp/quillora-bench-ff");
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_LaunchToTitle(benchmark::State& state) {
    BenchServer& s = TheServer();
    if (s.base.empty()) {
        state.SkipWithError("no reference server");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        // A fresh player each time: the language file is downloaded, then the title shows.
        std::string data = (s.dir / ("title" + std::to_string(run++))).string();
        Launch(state, {"--server", s.base}, Wait("/UICanvas/TitleScreen/Bottom/BtnPlayNow"), data);
    }
}
BENCHMARK(BM_LaunchToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_LaunchToHome(benchmark::State& state) {
    BenchServer& s = TheServer();
    if (s.base.empty()) {
        state.SkipWithError("no reference server");
        return;
    }
    // A returning player: sign in once, then every launch goes straight home.
    std::string data = (s.dir / "returning").string();
    {
        ChildProcess p;
        p.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--server", s.base, "--data-dir",
                 data});
        p.WriteLine(Wait("/UICanvas/TitleScreen/Bottom/BtnPlayNow"));
        p.ReadLine(30);
        p.WriteLine(R"({"cmd":"click","path":"/UICanvas/TitleScreen/Bottom/BtnPlayNow"})");
        p.ReadLine(30);
        p.WriteLine(Wait("/UICanvas/HomeScreen"));
        p.ReadLine(30);
        p.WriteLine(R"({"cmd":"quit"})");
        p.Stop();
    }
    for (auto _ : state) Launch(state, {"--server", s.base}, Wait("/UICanvas/HomeScreen"), data);
}
BENCHMARK(BM_LaunchToHome)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
