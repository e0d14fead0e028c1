// The reader's history on the headless engine at 720×1280: opening it over a chapter of
// 2,000 lines until its first frame is drawn (aim: 16 ms on two cores), and a frame of
// scrolling through it (aim: under 16 ms, 60 frames a second).
// Run on two cores: taskset -c 0,1 ./bench_history
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/gfx/Bitmap.h"
#include "platform/storage/Paths.h"
#include "platform/ui/ScrollRect.h"
#include "shell/AppShell.h"
#include "story/ChapterHistory.h"
#include "story/HistoryPanel.h"

namespace {

using Quillora::GamePlay::ChapterHistory;
using Quillora::GamePlay::HistoryPanel;

struct HistoryRig {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillora-bench-history-" + std::to_string(::getpid()));
    Platform::Engine engine{
        Platform::EngineOptions{.headless = true, .virtualTime = true, .width = 720, .height = 1280}};
    ChapterHistory history{dir};
    Platform::GameObject* canvas = nullptr;
    Platform::Bitmap frame;

    HistoryRig() {
        std::filesystem::remove_all(dir);
        (void)engine.Init();
        Quillora::AppShellOptions options;
        options.configJSON = "{}";
        options.pushPlaceholder = false;
        canvas = Quillora::AppShell::Build(engine.scene(), options).canvas;
        history.Open(1, 1);
        for (int i = 0; i < 2000; ++i) {
            if (i % 10 == 9) history.AddChoice("Answer number " + std::to_string(i));
            else
                history.AddLine(i % 2 ? "Mara" : "",
                                "Line " + std::to_string(i) +
                                    " of the chapter, long enough to wrap over two rows of the history panel.");
        }
        engine.StepFrame(1.0 / 60);
    }
    ~HistoryRig() { std::filesystem::remove_all(dir); }
    void Draw() {
        std::string error;
        engine.CaptureFrame(frame, error);
    }
};

// From the tap to the first drawn frame of a fresh panel (its rows made from nothing).
void BM_HistoryOpen2000(benchmark::State& state) {
    HistoryRig rig;
    for (auto _ : state) {
        HistoryPanel* panel = HistoryPanel::Create(rig.canvas);
        panel->Open(rig.history);
        rig.engine.StepFrame(1.0 / 60);
        rig.Draw();
        state.PauseTiming();
        Platform::GameObject::Destroy(panel->gameObject());
        rig.engine.StepFrame(1.0 / 60);
        state.ResumeTiming();
    }
    state.SetLabel("aim: 16 ms");
}
BENCHMARK(BM_HistoryOpen2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the open panel, each moving it by `step` of its length (back to the top once past
// `end`), laid out and drawn. Returns the rows the panel has built by then.
size_t ScrollFrames(benchmark::State& state, float step, float end) {
    HistoryRig rig;
    HistoryPanel* panel = HistoryPanel::Create(rig.canvas);
    panel->Open(rig.history);
    rig.engine.StepFrame(1.0 / 60);
    float y = 0.f;
    for (auto _ : state) {
        y = y >= end ? 0.f : y + step;
        panel->scroll()->SetVerticalNormalizedPosition(y);
        rig.engine.StepFrame(1.0 / 60);
        rig.Draw();
    }
    state.SetLabel("aim: 16 ms");
    return panel->BuiltRows();
}

// A jump across the whole list on each frame: rows that were never measured come into view.
void BM_HistoryJumpFrame(benchmark::State& state) {
    const size_t rows = ScrollFrames(state, 0.137f, 0.9f);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_HistoryJumpFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of a steady scroll through the open panel.
void BM_HistoryScrollFrame(benchmark::State& state) { ScrollFrames(state, 0.001f, 1.f); }
BENCHMARK(BM_HistoryScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
