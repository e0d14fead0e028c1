// Stage benchmarks on the headless engine: a full scene change, a still stage with rain and
// snow, the blurred background of a phone-sized picture, and the CPU a running particle
// effect costs per second of play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/gfx/Texture.h"
#include "platform/world/ParticleSystem.h"
#include "stage/BlurTextureGen.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"

namespace {

using Quillora::GamePlay::GameSceneView;
using Quillora::GamePlay::GameSceneWeather;

Platform::SpritePtr Picture(int w, int h, uint8_t shade) {
    auto tex = Platform::Texture::Create(w, h, Platform::Color::RGBA8(shade, 110, 160));
    // Some texture, so blurs and effects work on real detail.
    auto& px = tex->mutablePixels();
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; ++x) px.Row(y)[x * 4] = static_cast<uint8_t>(x * 13);
    tex->Apply();
    return Platform::Sprite::Create(tex);
}

struct StageRig {
    Platform::Engine engine{
        Platform::EngineOptions{.headless = true, .virtualTime = true, .width = 720, .height = 1280}};
    GameSceneView* view = nullptr;
    GameSceneWeather* weather = nullptr;
    Platform::SpritePtr places[2] = {Picture(2200, 1035, 60), Picture(2200, 1035, 140)};
    Platform::SpritePtr people[2] = {Picture(600, 1500, 200), Picture(600, 1500, 230)};

    StageRig() {
        std::string err;
        (void)engine.Init();
        view = GameSceneView::Create();
        weather = GameSceneWeather::instance.Get();
        view->EnableDisable(true);
        view->CustomInit();
        weather->EnableDisable(true);
        weather->CustomInit();
    }
    float Step(int place, bool rain, bool snow) {
        view->StartAdding();
        weather->StartAdding();
        view->SetBackground(places[place]);
        view->AddCharacterImage("a", 1, people[0]);
        view->AddCharacterImage("b", 2, people[1]);
        view->SetFocusOn("b");
        Quillora::GamePlay::GamePlayScreenState st;
        st.weather = {rain, snow, false};
        weather->SetWeather(st);
        return std::max(view->Anim_ApplyNewSceneView(), weather->Anim_ApplyNewSceneView());
    }
};

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Average frame of a complete background change (cover, swap, blur, reveal, arrivals) at 720×1280.
void BM_FullStageChangeFrame(benchmark::State& state) {
    StageRig rig;
    int place = 0;
    for (auto _ : state) {
        place ^= 1;
        const float v = rig.Step(place, false, false);
        const auto t0 = std::chrono::steady_clock::now();
        const int frames = static_cast<int>((v + 1.0f) * 60);
        for (int i = 0; i < frames; ++i) rig.engine.StepFrame(1.0 / 60);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s / frames);
    }
}
BENCHMARK(BM_FullStageChangeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// A still stage with rain and snow falling: every frame is drawn.
void BM_StillStageRainAndSnowFrame(benchmark::State& state) {
    StageRig rig;
    const float v = rig.Step(0, true, true);
    for (int i = 0; i < static_cast<int>((v + 3) * 60); ++i) rig.engine.StepFrame(1.0 / 60);
    for (auto _ : state) rig.engine.StepFrame(1.0 / 60);
}
BENCHMARK(BM_StillStageRainAndSnowFrame)->Unit(benchmark::kMillisecond);

// The blurred copy of a 1080×1920 background (target: at most 30 ms).
void BM_BlurredBackground1080x1920(benchmark::State& state) {
    auto pic = Picture(1080, 1920, 90);
    Quillora::GamePlay::BlurTextureGen gen;
    for (auto _ : state) benchmark::DoNotOptimize(gen.GenerateBlurredTexture(*pic->texture));
}
BENCHMARK(BM_BlurredBackground1080x1920)->Unit(benchmark::kMillisecond);

// CPU share of one second of play at 60 frames per second while only the rain runs
// (target: at most half a core). Reported as the counter "cores".
void BM_ParticlesOnlyCpuShare(benchmark::State& state) {
    StageRig rig;
    rig.Step(0, true, false);
    for (int i = 0; i < 5 * 60; ++i) rig.engine.StepFrame(1.0 / 60);
    double cores = 0;
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        for (int i = 0; i < 60; ++i) rig.engine.StepFrame(1.0 / 60);
        cores = CpuSeconds() - c0;  // CPU seconds spent on one second of play
    }
    state.counters["cores"] = cores;
}
BENCHMARK(BM_ParticlesOnlyCpuShare)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
