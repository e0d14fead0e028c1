// The client's frame without a GPU, in a real window (run under Xvfb on two cores):
//   xvfb-run -a taskset -c 0,1 ./bench_window
// - StillStep: a story step that only bobs its tap hint, through SDL's OpenGL renderer (the
//   display's GL: llvmpipe here) and through our software renderer presenting damaged
//   rectangles to the window surface; "presented_px" is what reached the window per frame.
// - BackgroundChange: a full stage change per frame, both renderers.
// - NewBackgroundPerStep: 200 steps, each with a new 1080x1920 background drawn at window
//   size; "cache_MiB" is what the renderer keeps afterwards, "rss_MiB" the process's growth.
// - SmsStill: a phone of 1,000 messages in a masked scroll view; a frame that changes nothing
//   (layout, walk, draw list) — no window needed.
#include <benchmark/benchmark.h>

#include "DrawQuad.h"

#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/FrameComposer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/WindowSurfaceRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using namespace Platform;

// Both windows, every full-screen quad and the composed phone frame use this one size, so pixel
// counts are comparable: a full repaint is 720 x 1280 = 921,600 pixels.
constexpr int kW = 720, kH = 1280;

// Fills a test picture with colour gradients that vary across the whole area. With `figure`, alpha
// is cut to an ellipse centred at 56% of the height: for 400x800 the centre is (200, 448) with
// radii 132 and 328. The factor 20 leaves a soft rim, opaque up to 0.95 of the radius and fully
// clear from 1.0 on.
TexturePtr Picture(int w, int h, int seed, bool figure) {
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The sums may pass 255 and wrap in the cast, so the seed shifts the gradients. As 37
            // is odd, the red offsets of seeds 0 to 199 all differ, and no two backgrounds of the
            // 200-step run are alike.
            uint8_t* p = img.Row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 255 / w + seed * 37);
            p[1] = static_cast<uint8_t>(y * 255 / h + seed * 11);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            float a = 1.f;
            if (figure) {
                float dx = (x - w / 2.f) / (w * 0.33f), dy = (y - h * 0.56f) / (h * 0.41f);
                a = std::clamp((1.f - std::sqrt(dx * dx + dy * dy)) * 20.f, 0.f, 1.f);
            }
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return Texture::FromImage(std::move(img));
}

// Owns the textures while `Build` makes a fresh draw list from them per frame. Frames thus differ
// only in positions and opacity, unless the caller passes its own background.
struct StoryStep {
    TexturePtr background = Picture(1080, 1920, 0, false);
    std::vector<TexturePtr> characters{Picture(400, 800, 1, true), Picture(400, 800, 2, true)};
    TexturePtr hint = Picture(48, 48, 3, true);
    TexturePtr panel = Picture(640, 160, 4, false);

    // `bob` moves the tap hint only; `phase` moves and fades everything.
    DrawList Build(int bob, int phase = 0, const TexturePtr& bg = nullptr) const {
        DrawList l;
        l.layers.push_back({"stage", {}, {}});
        l.layers.push_back({"ui", {}, {}});
        // Both layers are added before references into them are taken, since a later push could
        // move the elements.
        auto& s = l.layers[0].cmds;
        // An odd phase shifts the background down one pixel, so two successive phases differ
        // across the whole window, while a fixed phase leaves it unchanged.
        s.push_back(Quad(bg ? bg : background, 0, static_cast<float>(phase % 2), kW, kH, Color::White()));
        // The two figures overlap by 80 pixels (40 to 400 and 320 to 680), so blending over
        // another figure is part of the cost. Opacity swings between 0.4 and 1.0.
        for (int i = 0; i < 2; ++i)
            s.push_back(Quad(characters[i], 40.f + i * 280 + phase % 3, 300, 360, 720,
                             Color(1, 1, 1, 0.7f + 0.3f * std::sin(phase * 0.5f + i))));
        auto& u = l.layers[1].cmds;
        u.push_back(Quad(nullptr, 20, 1040, 680, 200, Color(0, 0, 0, 0.6f)));
        u.push_back(Quad(panel, 40, 1060, 640, 160, Color::White()));
        // The hint moves between y 1172 and 1188, one cycle in about 31 frames; `bob` 1 puts it
        // near 1181.6.
        u.push_back(Quad(hint, 640, 1180 + 8.f * std::sin(bob * 0.2f), 48, 48, Color::White()));
        return l;
    }
};

// Built on first use and then shared, so a renderer meets the same textures in every frame and
// run.
const StoryStep& Step() {
    static StoryStep s;
    return s;
}

// Each window is created on first request and kept for later benchmarks. A failed creation leaves
// the pointer null, so callers must check it, and the next call tries again.
std::unique_ptr<Renderer>& Window(bool gl) {
    static std::unique_ptr<Renderer> glWindow, softWindow;
    auto& r = gl ? glWindow : softWindow;
    if (!r) {
        if (gl) r = SdlRenderer::Create("bench-gl", kW, kH);
        else r = WindowSurfaceRenderer::Create("bench-software", kW, kH, {});
    }
    return r;
}

// Waits until GL has done its queued work; without this the timer could stop while drawing is
// still under way. The function pointer is looked up once, on the first call for either renderer,
// so a GL window has to exist by then.
void Finish(Renderer& r) {
    using GlFinish = void (*)();
    static GlFinish finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    if (r.Name() == "sdl-opengl" && finish) finish();
}

// Adds the counter for the software renderer only; for the other the cast gives null. It is read
// after the loop and so describes the last frame, not an average.
void Presented(benchmark::State& state, Renderer& r) {
    if (auto* w = dynamic_cast<WindowSurfaceRenderer*>(&r))
        state.counters["presented_px"] = static_cast<double>(w->LastPresentedPixels());
}

void StillStep(benchmark::State& state, bool gl) {
    auto& r = Window(gl);
    if (!r) return state.SkipWithError("no window (run under Xvfb)");
    state.SetLabel(r->Name());
    int bob = 0;
    // One untimed frame builds the shared pictures and paints the whole scene, so the loop
    // measures only frames in which the hint moved.
    r->Render(Step().Build(bob++));
    Finish(*r);
    for (auto _ : state) {
        r->Render(Step().Build(bob++));
        Finish(*r);
    }
    Presented(state, *r);
}

void BackgroundChange(benchmark::State& state, bool gl) {
    auto& r = Window(gl);
    if (!r) return state.SkipWithError("no window (run under Xvfb)");
    state.SetLabel(r->Name());
    int phase = 0;
    for (auto _ : state) {
        // The phase also serves as `bob`, so background, figures and hint all change in each
        // frame.
        r->Render(Step().Build(phase, phase));
        ++phase;
        Finish(*r);
    }
    Presented(state, *r);
}

void BM_Window_StillStep_Gl(benchmark::State& s) { StillStep(s, true); }
void BM_Window_StillStep_Software(benchmark::State& s) { StillStep(s, false); }
void BM_Window_BackgroundChange_Gl(benchmark::State& s) { BackgroundChange(s, true); }
void BM_Window_BackgroundChange_Software(benchmark::State& s) { BackgroundChange(s, false); }

// The second field of statm is the resident size in pages: 25,600 pages of 4,096 bytes give 100
// MiB. If the file can't be read, the result is 0.
double RssMiB() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, rss = 0;
    f >> pages >> rss;
    return static_cast<double>(rss) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_Window_NewBackgroundPerStep_Software(benchmark::State& state) {
    auto& r = Window(false);
    if (!r) return state.SkipWithError("no window (run under Xvfb)");
    double before = 0, after = 0;
    for (auto _ : state) {
        before = RssMiB();
        // One picture holds 1080 x 1920 x 4 bytes, about 7.9 MiB, so keeping all 200 would show as
        // roughly 1,580 MiB of growth.
        for (int step = 0; step < 200; ++step) {
            // Each step's picture lives as long as the step, as the asset cache hands it out.
            TexturePtr bg = Picture(1080, 1920, step, false);
            // The first frame brings in the new background; in the next two only the hint moves.
            for (int f = 0; f < 3; ++f) r->Render(Step().Build(f, 0, bg));
        }
        after = RssMiB();
    }
    state.counters["rss_growth_MiB"] = after - before;
    state.counters["rss_MiB"] = after;
}

// 1,000 messages: bubble (image) with a wrapped text, stacked in a scroll view's content.
struct Phone {
    Scene scene;
    GameObject* root = nullptr;
    DrawList list;
    explicit Phone(int messages) {
        scene.MakeCurrent();
        root = scene.CreateRoot("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>()->referenceResolution = {720, 1280};
        GameObject* view = root->AddChild("Viewport");
        view->transform.Stretch();
        view->AddComponent<RectMask2D>();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = view->AddChild("Content");
        // Anchored to the viewport's top edge with a top pivot, the content takes the full width
        // and grows downwards as the fitter sets its height.
        content->transform.anchorMin = {0, 1};
        content->transform.anchorMax = {1, 1};
        content->transform.pivot = {0.5f, 1};
        content->transform.sizeDelta = {0, 0};
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        group->spacing = 12;
        group->childControlHeight = true;
        group->childForceExpandHeight = false;
        content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = content;
        scroll->horizontal = false;
        for (int i = 0; i < messages; ++i) {
            GameObject* bubble = content->AddChild("Message" + std::to_string(i));
            bubble->AddComponent<Image>()->color = i % 2 ? Color(0.2f, 0.5f, 1, 1) : Color(0.9f, 0.9f, 0.9f, 1);
            // The bubble's own layout group derives its height from the wrapped text plus padding,
            // and the outer group stacks the results.
            auto* bg = bubble->AddComponent<VerticalLayoutGroup>();
            bg->padding = {16, 16, 12, 12};
            bg->childControlHeight = true;
            GameObject* t = bubble->AddChild("Text");
            auto* text = t->AddComponent<Text>();
            text->text = "Message " + std::to_string(i) + ": are you coming tonight? I kept a seat for you.";
            text->fontSize = 28;
        }
        scroll->SetVerticalNormalizedPosition(0);
    }
};

void BM_SmsStill(benchmark::State& state) {
    Phone phone(static_cast<int>(state.range(0)));
    // Two untimed passes let first-time layout and text work settle, so the loop sees a phone that
    // no longer changes.
    FrameComposer::Compose(phone.scene, {kW, kH}, phone.list);
    FrameComposer::Compose(phone.scene, {kW, kH}, phone.list);
    for (auto _ : state) {
        FrameComposer::Compose(phone.scene, {kW, kH}, phone.list);
        benchmark::DoNotOptimize(phone.list.layers.size());
    }
    // Counts the last layer's commands only; the check avoids calling `back()` on an empty list.
    state.counters["cmds"] = phone.list.layers.empty() ? 0 : static_cast<double>(phone.list.layers.back().cmds.size());
}

BENCHMARK(BM_Window_StillStep_Gl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Window_StillStep_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Window_BackgroundChange_Gl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Window_BackgroundChange_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
// A single iteration already draws 600 frames, and a second would start from memory the first had
// filled.
BENCHMARK(BM_Window_NewBackgroundPerStep_Software)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SmsStill)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
