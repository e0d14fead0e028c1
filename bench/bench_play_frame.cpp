// Frames of the real gameplay screen (layout files, stage, phone, tap hint), on the virtual
// clock at 60 frames per second. Headless, a frame is the whole frame loop without drawing;
// with --window it is drawn and presented as the game does (run under Xvfb on two cores):
//   taskset -c 0,1 ./bench_play_frame
//   Xvfb :99 & DISPLAY=:99 taskset -c 0,1 ./bench_play_frame --window
// - SmsStill/N: the phone with N messages, nothing moving (the tap hint off).
// - StillStepTapHint: a narrative step typed out, only the tap hint bobbing; "cores" is the
//   CPU of one second of play.
// - BackgroundChange: the step after the answer that changes the place (cover, swap, reveal,
//   new bubbles); frame times over the whole change.
// - BubbleFade: the frames of a bubble's fade-in after a step without a place change.
// - RainAndSnow: a still step with both falling; "cores" as above.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "stage/TapAnimation.h"
#include "story/GamePlayPhoneSMS.h"
#include "story/GamePlayScreen.h"
#include "support/BenchStage.h"

namespace {

using Quillora::GamePlay::GamePlayPhoneSMS;
using Quillora::GamePlay::GamePlayScreen;
using Quillora::GamePlay::GamePlayScreenState;
using FrameClock = std::chrono::steady_clock;

bool g_window = false;
constexpr double kFrame = 1.0 / 60.0;

using PlayReplyLater = BenchStage::ReplyLater;
using PlayPictureServices = BenchStage::PictureServices;

// A narrative step at the harbour (or the café); SMS steps talk on the phone.
GamePlayScreenState PlayStep(const std::string& place, bool sms = false, bool rain = false, bool snow = false) {
    GamePlayScreenState s;
    s.sceneBackgroundUrl = place;
    s.characters->push_back(GamePlayScreenState::Character::NewStatic("mara", 4, "mara"));
    if (sms) {
        s.isSMSMode = true;
        s.sceneHasNPC = true;
        s.npcName = "mara";
        s.npcHeaderText = "Mara";
        s.gender = "female";
    } else {
        s.sceneHasNarrative = true;
    }
    s.weather = {rain, snow, false};
    s.text = "The fog rolled in over the harbour as the last ferry left, and nobody said a word.";
    return s;
}

double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

struct PlayRig {
    Platform::Engine engine{Platform::EngineOptions{
        .headless = !g_window, .virtualTime = true, .width = 720, .height = 1280, .title = "bench"}};
    PlayReplyLater wrapper;
    PlayPictureServices services;
    GamePlayScreen* screen = nullptr;
    GamePlayPhoneSMS* sms = nullptr;
    std::string error;

    PlayRig() {
        screen = BenchStage::BuildGamePlay(engine, wrapper, services, "quillora-bench-play", error);
        if (!screen) return;
        sms = GamePlayPhoneSMS::Create(screen->gameObject(), 0, &wrapper);
        screen->SetParts(sms, nullptr, nullptr);
        BenchStage::OpenChapter(engine, *screen, wrapper, PlayStep("place-harbor"));
    }

    // Typing done, bubbles up: tap, and answer with `next` once the request has left.
    bool Answer(const GamePlayScreenState& next) {
        BenchStage::TapWhenReady(engine, *screen);
        if (!wrapper.pending) return false;
        auto reply = std::move(wrapper.pending);
        wrapper.pending = nullptr;
        reply(next);
        return true;
    }

    double Frame() {
        const auto t0 = FrameClock::now();
        engine.StepFrame(kFrame);
        return std::chrono::duration<double>(FrameClock::now() - t0).count();
    }

    void TapHint(bool on) {
        if (Quillora::Helpers::TapAnimation::instance)
            Quillora::Helpers::TapAnimation::instance->EnableDisableObject(on);
    }
};

PlayRig& Rig() {
    static PlayRig rig;
    return rig;
}

bool Ready(benchmark::State& st) {
    if (!Rig().error.empty()) {
        st.SkipWithError(Rig().error.c_str());
        return false;
    }
    st.SetLabel(Rig().engine.State().value("renderer", ""));
    return true;
}

void Percentiles(benchmark::State& st, std::vector<double> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<size_t>(q * times.size()))] * 1e3; };
    double sum = 0;
    for (double t : times) sum += t;
    st.counters["mean_ms"] = sum / times.size() * 1e3;
    st.counters["p50_ms"] = at(0.5);
    st.counters["p99_ms"] = at(0.99);
    st.counters["max_ms"] = times.back() * 1e3;
    st.counters["frames"] = static_cast<double>(times.size());
}

uint64_t Rendered() { return Rig().engine.State().value("framesRendered", uint64_t{0}); }

// The phone with `count` messages from the conversation's history, settled; the tap hint off.
void BM_Game_SmsStill(benchmark::State& st) {
    if (!Ready(st)) return;
    PlayRig& r = Rig();
    static bool onPhone = false;
    if (!onPhone) {
        onPhone = r.Answer(PlayStep("place-harbor", true));
        r.engine.AdvanceSeconds(3.0);
    }
    Quillora::GamePlay::ChapterSMSResponse::RootObject history;
    for (int i = 0; i < st.range(0); ++i) {
        Quillora::GamePlay::ChapterSMSResponse::Item item;
        item.type = i % 3 == 0 ? "me" : "npc";
        item.name = i % 3 == 0 ? "Ava" : "Mara";
        item.gender = "female";
        item.texts.push_back({});
        item.texts.back().text = "Message " + std::to_string(i) + ": are you coming tonight? I kept a seat for you.";
        history.payload.items.push_back(std::move(item));
    }
    r.sms->UpdatePhoneMessagesFromServer(history);
    r.engine.AdvanceSeconds(2.0);
    r.TapHint(false);
    r.engine.AdvanceSeconds(1.0);
    const uint64_t before = Rendered();
    std::vector<double> times;
    for (auto _ : st) {
        const double t = r.Frame();
        times.push_back(t);
        st.SetIterationTime(t);
    }
    Percentiles(st, times);
    st.counters["messages"] = static_cast<double>(r.sms->Messages().size());
    st.counters["rendered"] = static_cast<double>(Rendered() - before);
}

// One second of play (60 frames) per iteration, timed by the process's CPU: its share of a
// core, and the frames' own times as percentiles. Returns the frames played.
size_t PlaySeconds(benchmark::State& st, PlayRig& r) {
    double cores = 0;
    std::vector<double> times;
    for (auto _ : st) {
        const double c0 = CpuNow();
        for (int i = 0; i < 60; ++i) times.push_back(r.Frame());
        cores = CpuNow() - c0;
        st.SetIterationTime(cores);
    }
    Percentiles(st, times);
    st.counters["cores"] = cores;
    return times.size();
}

// A narrative step typed out, the tap hint bobbing: CPU of one second of play.
void BM_Game_StillStepTapHint(benchmark::State& st) {
    if (!Ready(st)) return;
    PlayRig& r = Rig();
    if (!r.Answer(PlayStep("place-harbor"))) return st.SkipWithError("no request left");
    r.engine.AdvanceSeconds(6.0);
    r.TapHint(true);
    r.engine.AdvanceSeconds(1.0);
    const uint64_t before = Rendered();
    const size_t frames = PlaySeconds(st, r);
    st.counters["rendered"] = static_cast<double>(Rendered() - before) / std::max<size_t>(1, frames);
}

// The answer that changes the place: every frame of the change and the new step's bubbles.
void BM_Game_BackgroundChange(benchmark::State& st) {
    if (!Ready(st)) return;
    PlayRig& r = Rig();
    std::vector<double> times;
    int n = 0;
    for (auto _ : st) {
        const bool ok = r.Answer(PlayStep(++n % 2 ? "place-cafe" : "place-harbor"));
        if (!ok) return st.SkipWithError("no request left");
        double total = 0;
        for (int i = 0; i < 4 * 60; ++i) {
            const double t = r.Frame();
            times.push_back(t);
            total += t;
        }
        st.SetIterationTime(total / (4 * 60));
    }
    Percentiles(st, times);
}

// A step at the same place: the frames of the bubble's fade-in.
void BM_Game_BubbleFade(benchmark::State& st) {
    if (!Ready(st)) return;
    PlayRig& r = Rig();
    std::vector<double> times;
    for (auto _ : st) {
        if (!r.Answer(PlayStep("place-harbor"))) return st.SkipWithError("no request left");
        // Until the bubble starts to fade in, then its fade.
        for (int i = 0; i < 600 && !r.screen->isTextTyping; ++i) r.engine.StepFrame(kFrame);
        double total = 0;
        const int frames = static_cast<int>(GamePlayScreen::TIME_BUBBLE_FADEIN * 60);
        for (int i = 0; i < frames; ++i) {
            const double t = r.Frame();
            times.push_back(t);
            total += t;
        }
        st.SetIterationTime(total / frames);
    }
    Percentiles(st, times);
}

// Rain and snow over a still step: CPU of one second of play.
void BM_Game_RainAndSnow(benchmark::State& st) {
    if (!Ready(st)) return;
    PlayRig& r = Rig();
    if (!r.Answer(PlayStep("place-harbor", false, true, true))) return st.SkipWithError("no request left");
    r.engine.AdvanceSeconds(8.0);
    PlaySeconds(st, r);
}

BENCHMARK(BM_Game_StillStepTapHint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Game_BubbleFade)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Game_BackgroundChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Game_RainAndSnow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Game_SmsStill)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) g_window = true;
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
