// Memory of the client:
// - peak (max RSS) of `quillora` playing the six demo chapters against the reference server
//   on loopback, headless and in a window (`--play-through --window --virtual-time`; needs
//   DISPLAY, e.g. `Xvfb :99 &` then DISPLAY=:99; skipped without one). Counters: max_rss_MiB
//   (the client's own VmHWM, sampled every 20 ms), cpu_s (user + system of the client and
//   its children), chapters (completed).
// - a 200-step scene with a new 1080×1920 background picture every step, every picture kept
//   alive as the asset cache keeps them for five minutes: resident memory after step 20 and
//   after step 200 (rss20_MiB, rss200_MiB) must be about the same.
// Run on two cores: taskset -c 0,1 ./bench_memory
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/EncodedPicture.h"
#include "platform/gfx/ImageCodec.h"
#include "stage/GameSceneView.h"
#include "support/BenchServer.h"

namespace fs = std::filesystem;

namespace {

struct ChildUsage {
    bool ok = false;
    double maxRssMiB = 0;
    double cpuSeconds = 0;
    int chapters = 0;
};

// Runs the client to its end; its own peak memory and CPU time from wait4.
ChildUsage RunClient(const std::vector<std::string>& args, const fs::path& out) {
    ChildUsage u;
    pid_t pid = fork();
    if (pid == 0) {
        std::FILE* f = std::freopen(out.c_str(), "w", stdout);
        (void)f;
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return u;
    // The client's own peak from /proc (wait4's maximum also counts its children, such as the
    // short-lived GL probe of a window run); sampled until it exits.
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    long hwmKb = 0;
    int status = 0;
    rusage ru{};
    for (;;) {
        std::ifstream st(statusFile);
        for (std::string line; std::getline(st, line);)
            if (line.rfind("VmHWM:", 0) == 0) hwmKb = std::max(hwmKb, std::atol(line.c_str() + 6));
        const pid_t done = wait4(pid, &status, WNOHANG, &ru);
        if (done == pid) break;
        if (done < 0) return u;
        usleep(20000);
    }
    u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    u.maxRssMiB = hwmKb / 1024.0;
    u.cpuSeconds = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec * 1e-6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec * 1e-6;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (auto at = line.find("play-through finished: "); at != std::string::npos)
            u.chapters = std::atoi(line.c_str() + at + 23);
    return u;
}

void PlaySixChapters(benchmark::State& state, bool window) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY for the window run (start Xvfb :99 and set DISPLAY=:99)");
        return;
    }
    static BenchServer server("memory");
    if (server.base.empty()) {
        state.SkipWithError("no reference server");
        return;
    }
    int run = 0;
    ChildUsage last;
    for (auto _ : state) {
        const fs::path dir = server.dir / ((window ? "window" : "headless") + std::to_string(run++));
        std::vector<std::string> args = {QUILLORA_BIN,     "--server",
                                         server.base,      "--virtual-time",
                                         "--play-through", (dir / "shots").string(),
                                         "--chapters",     "6",
                                         "--data-dir",     (dir / "client").string()};
        if (window) args.push_back("--window");
        fs::create_directories(dir);
        last = RunClient(args, dir / "play.out");
        if (!last.ok || last.chapters < 6) state.SkipWithError("the play-through did not complete six chapters");
    }
    state.counters["max_rss_MiB"] = last.maxRssMiB;
    state.counters["cpu_s"] = last.cpuSeconds;
    state.counters["chapters"] = last.chapters;
}

void BM_PlaySixChaptersHeadless(benchmark::State& state) { PlaySixChapters(state, false); }
BENCHMARK(BM_PlaySixChaptersHeadless)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PlaySixChaptersWindow(benchmark::State& state) { PlaySixChapters(state, true); }
BENCHMARK(BM_PlaySixChaptersWindow)->Unit(benchmark::kSecond)->Iterations(1);

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Encoded 1080×1920 backgrounds, a few distinct ones (each step still makes its own picture).
std::vector<std::string> EncodedBackgrounds() {
    std::vector<std::string> out;
    for (int k = 0; k < 4; ++k) {
        Platform::Bitmap img(1080, 1920);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t* p = img.Row(y) + x * 4;
                p[0] = static_cast<uint8_t>(x * 255 / img.width + k * 40);
                p[1] = static_cast<uint8_t>(y * 255 / img.height);
                p[2] = static_cast<uint8_t>(((x / 16) ^ (y / 16)) * (k + 3));
                p[3] = 255;
            }
        auto png = Platform::ImageCodec::EncodeJpeg(img, 85);
        out.emplace_back(png->begin(), png->end());
    }
    return out;
}

void BM_TwoHundredBackgroundsStayFlat(benchmark::State& state) {
    Platform::Engine engine{
        Platform::EngineOptions{.headless = true, .virtualTime = true, .width = 720, .height = 1280}};
    (void)engine.Init();
    auto* view = Quillora::GamePlay::GameSceneView::Create();
    view->EnableDisable(true);
    view->CustomInit();
    const std::vector<std::string> encoded = EncodedBackgrounds();
    std::vector<Platform::SpritePtr> kept;  // as the asset cache keeps every sprite for minutes
    double rss20 = 0, rss200 = 0;
    Platform::Bitmap frame;
    std::string error;
    for (auto _ : state) {
        kept.clear();
        for (int step = 1; step <= 200; ++step) {
            auto sprite = Platform::Sprite::Create(
                Platform::EncodedPicture::MakeTexture(encoded[static_cast<size_t>(step) % encoded.size()]));
            kept.push_back(sprite);
            view->StartAdding();
            view->SetBackground(sprite);
            const float v = view->Anim_ApplyNewSceneView();
            // The change plays out; a few frames of it are drawn, as a window would show them.
            const int frames = static_cast<int>((v + 0.5f) * 60);
            for (int i = 0; i < frames; ++i) {
                engine.StepFrame(1.0 / 60);
                if (i % 20 == 0) engine.CaptureFrame(frame, error);
            }
            engine.CaptureFrame(frame, error);
            if (step == 20) rss20 = ResidentMiB();
        }
        rss200 = ResidentMiB();
    }
    state.counters["rss20_MiB"] = rss20;
    state.counters["rss200_MiB"] = rss200;
}
BENCHMARK(BM_TwoHundredBackgroundsStayFlat)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
