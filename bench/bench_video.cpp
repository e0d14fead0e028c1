// Cost of the video panel's playback: the 360x640 promotional clip (H.264, 30 fps) decoded on
// the player's worker thread and copied into its texture by a 30 fps main loop, in real time.
// Reports the cores used (process CPU time / wall time, all threads) and the resident memory
// the player adds. Run on two cores: taskset -c 0,1 ./bench_video
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/video/VideoPlayer.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(256, '\n');
    }
    return 0;
}

void BM_VideoPlayback30fps(benchmark::State& state) {
    const double seconds = static_cast<double>(state.range(0));
    for (auto _ : state) {
        Platform::Scene scene;
        scene.MakeCurrent();
        const double rssBefore = ResidentMiB();
        auto* player = scene.CreateRoot("Video")->AddComponent<Platform::VideoPlayer>();
        player->url = std::string(QUILLORA_DEFAULT_ASSETS_DIR) + "/../server/content/art/promote/promo.mp4";
        player->Play();
        while (!player->isPrepared() && !player->hasFailed()) {
            Platform::MainThreadQueue::Instance().WaitForPost(std::chrono::milliseconds(5));
            Platform::MainThreadQueue::Instance().Drain();
            scene.UpdateAll(0);
        }
        const double cpu0 = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        double peakRss = 0;
        const auto frame = std::chrono::microseconds(33333);
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
            next += frame;
            Platform::MainThreadQueue::Instance().Drain();
            scene.UpdateAll(1.f / 30);
            std::this_thread::sleep_until(next);
            peakRss = std::max(peakRss, ResidentMiB());
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cores"] = (CpuSeconds() - cpu0) / wall;
        state.counters["frames_shown_per_s"] = player->framesShown() / wall;
        state.counters["rss_added_MiB"] = peakRss - rssBefore;
        state.SetIterationTime(wall);
    }
}
BENCHMARK(BM_VideoPlayback30fps)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
