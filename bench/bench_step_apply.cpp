// Client-side cost of a new story step: from the answer's arrival (the session's callback)
// to the first frame of the new step, and the frame in which its bubbles appear. The
// fades and the stage's change are played on the virtual clock, so their seconds are not
// counted; only the work done in those frames is.
// Run on two cores: taskset -c 0,1 ./bench_step_apply
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/engine/Engine.h"
#include "story/GamePlayScreen.h"
#include "support/BenchStage.h"

namespace {

using Quillora::GamePlay::GamePlayScreen;
using Quillora::GamePlay::GamePlayScreenState;

using BenchStage::PictureServices;
using BenchStage::ReplyLater;

GamePlayScreenState Step(int i) {
    GamePlayScreenState s;
    s.sceneBackgroundUrl = i % 4 < 2 ? "place-harbor" : "place-cafe";
    s.characters->push_back(GamePlayScreenState::Character::NewStatic("mara", 4, "mara"));
    if (i % 3 == 2) s.characters->push_back(GamePlayScreenState::Character::NewStatic("theo", 5, "theo"));
    switch (i % 4) {
        case 0:
            s.sceneHasNarrative = true;
            break;
        case 1:
            s.sceneHasNPC = true;
            s.npcName = "mara";
            s.npcHeaderText = "Mara";
            s.gender = "female";
            s.npcFace = "smile";
            break;
        case 2:
            s.sceneHasMe = true;
            s.npcHeaderText = "Ava";
            break;
        default:
            s.sceneHasMeThoughts = true;
            s.npcHeaderText = "Ava";
            break;
    }
    s.text = "The fog rolled in over the harbour as the last ferry left, and nobody said a word.";
    return s;
}

struct Fixture {
    Platform::Engine engine{
        Platform::EngineOptions{.headless = true, .virtualTime = true, .width = 720, .height = 1280}};
    ReplyLater wrapper;
    PictureServices services;
    GamePlayScreen* screen = nullptr;
    int step = 0;

    Fixture() {
        std::string error;
        screen = BenchStage::BuildGamePlay(engine, wrapper, services, "quillora-bench-step", error);
        if (screen) BenchStage::OpenChapter(engine, *screen, wrapper, Step(step));
    }

    void AskNext() { BenchStage::TapWhenReady(engine, *screen); }
};

using Clock = std::chrono::steady_clock;

// One engine for the run: the frame loop's singletons (scheduler, tweens) are shared.
Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_AnswerToFirstFrame(benchmark::State& st) {
    Fixture& f = Shared();
    if (!f.screen) {
        st.SkipWithError("the gameplay screen could not be built");
        return;
    }
    for (auto _ : st) {
        f.AskNext();
        if (!f.wrapper.pending) {
            st.SkipWithError("no request left");
            return;
        }
        auto reply = std::move(f.wrapper.pending);
        f.wrapper.pending = nullptr;
        const GamePlayScreenState next = Step(++f.step);
        const auto t0 = Clock::now();
        reply(next);
        f.engine.StepFrame(1.0 / 60.0);
        st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_AnswerToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same without drawing the frame: the step's own work (parse hand-over, stage setters,
// fades started, extra events).
void BM_AnswerToStagedStep(benchmark::State& st) {
    Fixture& f = Shared();
    if (!f.screen) {
        st.SkipWithError("the gameplay screen could not be built");
        return;
    }
    for (auto _ : st) {
        f.AskNext();
        auto reply = std::move(f.wrapper.pending);
        f.wrapper.pending = nullptr;
        if (!reply) {
            st.SkipWithError("no request left");
            return;
        }
        const GamePlayScreenState next = Step(++f.step);
        const auto t0 = Clock::now();
        reply(next);
        st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_AnswerToStagedStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The frame in which the previous bubbles are gone and the new ones are set up and typed.
void BM_BubblesShowFrame(benchmark::State& st) {
    Fixture& f = Shared();
    if (!f.screen) {
        st.SkipWithError("the gameplay screen could not be built");
        return;
    }
    for (auto _ : st) {
        f.AskNext();
        auto reply = std::move(f.wrapper.pending);
        f.wrapper.pending = nullptr;
        if (!reply) {
            st.SkipWithError("no request left");
            return;
        }
        reply(Step(++f.step));
        // Step frame by frame until the frame that switches on a bubble panel; time only it.
        // (split: the screen's own bubble set-up, then the whole frame with drawing)
        double worst = 0;
        for (int i = 0; i < 600; ++i) {
            const bool before = f.screen->isTextTyping;
            const auto t0 = Clock::now();
            f.engine.StepFrame(1.0 / 60.0);
            const double t = std::chrono::duration<double>(Clock::now() - t0).count();
            if (!before && f.screen->isTextTyping) {
                worst = t;
                break;
            }
        }
        st.SetIterationTime(worst);
    }
}
BENCHMARK(BM_BubblesShowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// A frame while the text types: one more character, so the bubble's text is drawn anew.
void BM_TypingFrame(benchmark::State& st) {
    Fixture& f = Shared();
    if (!f.screen) {
        st.SkipWithError("the gameplay screen could not be built");
        return;
    }
    f.AskNext();
    auto reply = std::move(f.wrapper.pending);
    f.wrapper.pending = nullptr;
    if (!reply) {
        st.SkipWithError("no request left");
        return;
    }
    reply(Step(++f.step));
    for (int i = 0; i < 600 && !f.screen->isTextTyping; ++i) f.engine.StepFrame(1.0 / 60.0);
    for (auto _ : st) {
        if (!f.screen->isTextTyping) {
            st.SkipWithError("the text finished typing");
            return;
        }
        const auto t0 = Clock::now();
        f.engine.StepFrame(1.0 / 60.0);
        st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
// The bubble set-up alone (texts, plates, fades, typewriter start), without the frame.
void BM_BubblesShowCall(benchmark::State& st) {
    Fixture& f = Shared();
    if (!f.screen) {
        st.SkipWithError("the gameplay screen could not be built");
        return;
    }
    for (auto _ : st) {
        const auto t0 = Clock::now();
        f.screen->Anim_ApplyBubblesShow();
        st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        f.engine.StepFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_BubblesShowCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(BM_TypingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
