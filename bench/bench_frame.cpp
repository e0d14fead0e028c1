// Frame cost of a story stage at 720x1280: a full-screen background, ten 400x800 character
// pictures with transparent margins and fades, and four wrapped text panels.
// Run on two cores: taskset -c 0,1 ./bench_frame
#include <benchmark/benchmark.h>

#include "DrawQuad.h"

#include <cmath>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/gfx/TextRasterizer.h"
#include "platform/render/RendererFactory.h"
#include "platform/render/SoftwareRenderer.h"

namespace {

using namespace Platform;

constexpr int kW = 720, kH = 1280;

// Opaque, and larger than the 720x1280 screen, so each draw also pays for scaling the picture down
// by a third.
TexturePtr Background() {
    Bitmap img(1080, 1920);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.Row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 255 / img.width);
            p[1] = static_cast<uint8_t>(y * 255 / img.height);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            p[3] = 255;
        }
    return Texture::FromImage(std::move(img));
}

// A figure with soft edges inside a mostly transparent frame, like an exported character.
TexturePtr Character(int seed) {
    Bitmap img(400, 800);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // An ellipse centred at (200, 450) with radii 130 and 330, so d is 0 at the centre and
            // 1 on the outline.
            float dx = (x - 200.f) / 130.f, dy = (y - 450.f) / 330.f;
            float d = std::sqrt(dx * dx + dy * dy);
            // The outer 5% of the radius is the soft edge: d = 0.95 gives 1, d = 0.975 gives 0.5
            // (stored as 127), and d of 1 or more gives 0.
            float a = std::clamp((1.f - d) * 20.f, 0.f, 1.f);
            uint8_t* p = img.Row(y) + x * 4;
            // Seeds 0 to 9 give 100 to 235, which still fits a byte; a seed above 10 would wrap
            // around.
            p[0] = static_cast<uint8_t>(100 + seed * 15);
            p[1] = static_cast<uint8_t>(x / 2);
            p[2] = static_cast<uint8_t>(y / 4);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return Texture::FromImage(std::move(img));
}

TexturePtr PanelText(const std::string& text) {
    TextRequest r;
    r.utf8 = text;
    r.sizePx = 28;
    r.wrapWidthPx = 640;
    r.color = Color::White();
    return TextRasterizer::Render(r).texture;
}

const char* kLine =
    "She looked at the letter again, as if the words could change if she waited long enough. "
    "<b>They did not.</b> The rain went on against the window.";

// Every picture and text is made here once, so frames built from a stage reuse finished textures
// and no rasterizing is charged to them.
struct Stage {
    TexturePtr background = Background();
    std::vector<TexturePtr> characters;
    std::vector<TexturePtr> texts;
    std::vector<TexturePtr> typing;  // the first panel's text, one more character each frame
    Stage() {
        for (int i = 0; i < 10; ++i) characters.push_back(Character(i));
        for (int i = 0; i < 4; ++i) texts.push_back(PanelText(kLine));
        std::string full = "Typing: the quick brown fox jumps over the lazy dog, again and again.";
        // The prefixes run from 10 to all 69 characters, which makes 60 textures. Cutting by bytes
        // is fine only while the text is plain ASCII.
        for (size_t n = 10; n <= full.size(); ++n) typing.push_back(PanelText(full.substr(0, n)));
    }

    // `phase` moves and fades everything; `typed` picks the typing text.
    DrawList Build(int phase, size_t typed) const {
        DrawList list;
        list.layers.push_back({"stage", {}, {}});
        list.layers.push_back({"ui", {}, {}});
        // Both layers are added before a reference into the list is taken, because adding another
        // could move the first.
        auto& stage = list.layers[0].cmds;
        stage.push_back(Quad(background, 0, static_cast<float>(phase % 2), kW, kH, Color::White()));
        for (int i = 0; i < 10; ++i) {
            // Swings between 0.1 and 1, each figure one radian ahead of the one before. Figure 0
            // has 0.55 at phase 0 and about 0.84 at phase 1.
            float alpha = 0.55f + 0.45f * std::sin(phase * 0.7f + i);
            // Figures are 360 wide but only 80 apart, so up to five overlap at a point; the outer
            // ones hang over the screen's sides.
            float x = -120.f + i * 80.f + static_cast<float>(phase % 3);
            stage.push_back(Quad(characters[i], x, 300, 360, 720, Color(1, 1, 1, alpha)));
        }
        auto& ui = list.layers[1].cmds;
        for (int p = 0; p < 4; ++p) {
            float y = 40.f + p * 300.f + static_cast<float>(phase % 2);
            ui.push_back(Quad(nullptr, 20, y, 680, 200, Color(0, 0, 0, 0.6f)));
            // Only the first panel depends on `typed`, which wraps: 60 shows the 10-character text
            // again.
            const TexturePtr& t = p == 0 ? typing[typed % typing.size()] : texts[p];
            ui.push_back(
                Quad(t, 40, y + 20, static_cast<float>(t->width()), static_cast<float>(t->height()), Color::White()));
        }
        return list;
    }
};

// Built on the first call and shared by all the frame benchmarks, which fetch it before their
// timed loops.
const Stage& TheStage() {
    static Stage s;
    return s;
}

// GL work is queued: wait for it so a frame is charged what it really costs.
void Finish(Renderer& r) {
    using GlFinish = void (*)();
    static GlFinish finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    if (r.Name() == "sdl-opengl" && finish) finish();
}

// Phase grows with each frame, so the background, figures and panels all shift or fade between two
// frames. The first frame is drawn before the loop to keep one-off costs out of the timing.
void FullChange(benchmark::State& state, Renderer& r) {
    const Stage& s = TheStage();
    int phase = 0;
    r.Render(s.Build(phase++, 0));
    Finish(r);
    for (auto _ : state) {
        r.Render(s.Build(phase++, 0));
        Finish(r);
    }
    state.counters["frames"] = static_cast<double>(r.FramesRendered());
}

// Phase stays 0, so consecutive frames differ only in the first panel's text.
void TypingOnly(benchmark::State& state, Renderer& r) {
    const Stage& s = TheStage();
    size_t typed = 0;
    r.Render(s.Build(0, typed++));
    Finish(r);
    for (auto _ : state) {
        r.Render(s.Build(0, typed++));
        Finish(r);
    }
    state.counters["frames"] = static_cast<double>(r.FramesRendered());
}

void BM_Software_FullChange(benchmark::State& state) {
    SoftwareRenderer r(kW, kH);
    FullChange(state, r);
}
// The same frames as BM_Software_TypingOnly with damage tracking off; the gap between the two
// results is what tracking saves.
void BM_Software_FullRedrawEveryFrame(benchmark::State& state) {
    SoftwareRenderer r(kW, kH);
    r.SetDamageTracking(false);
    TypingOnly(state, r);
}
void BM_Software_TypingOnly(benchmark::State& state) {
    SoftwareRenderer r(kW, kH);
    TypingOnly(state, r);
}

// Created once and kept for both offscreen benchmarks, so its frame count carries over from one
// run to the next. A failed creation leaves it null and is not retried, so callers check it first.
std::unique_ptr<Renderer>& Gl() {
    static std::unique_ptr<Renderer> r = RendererFactory::CreateOffscreenGl(kW, kH);
    return r;
}
void BM_SdlOffscreen_FullChange(benchmark::State& state) {
    if (!Gl()) return state.SkipWithError("no SDL renderer on the offscreen driver");
    state.SetLabel(Gl()->Name());
    FullChange(state, *Gl());
}
void BM_SdlOffscreen_TypingOnly(benchmark::State& state) {
    if (!Gl()) return state.SkipWithError("no SDL renderer on the offscreen driver");
    state.SetLabel(Gl()->Name());
    TypingOnly(state, *Gl());
}

void BM_TextRasterize_Panel(benchmark::State& state) {
    size_t n = 10;
    std::string full = "Typing: the quick brown fox jumps over the lazy dog, again and again.";
    for (auto _ : state) {
        benchmark::DoNotOptimize(PanelText(full.substr(0, n)));
        // Goes from 10 to 69 characters and back to 10, so the reported time is an average over
        // short and long texts.
        n = n + 1 > full.size() ? 10 : n + 1;
    }
}

// A Japanese paragraph breaks between any two characters: lay out seven panel lines of it.
void BM_TextLayout_JapaneseParagraph(benchmark::State& state) {
    TextRequest r;
    r.utf8 =
        "「誰にも言わないで。」彼女はそう言って、ちょっと笑った。私は昨日、友達と一緒に駅前の新しい喫茶店へ行って、"
        "美味しいケーキを食べました。それから公園を散歩して、夕方まで話し続けた。明日もまた会えるだろうか……"
        "『約束よ』と彼女は小さな声で言った。窓の外では雨が静かに降り始めていた。";
    r.sizePx = 28;
    r.wrapWidthPx = 640;
    for (auto _ : state) benchmark::DoNotOptimize(TextRasterizer::Measure(r));
    // Counted after the loop, so it adds nothing to the measured time.
    state.SetLabel(std::to_string(TextRasterizer::CountLines(r)) + " lines");
}

BENCHMARK(BM_Software_FullChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_TypingOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_FullRedrawEveryFrame)->Unit(benchmark::kMillisecond);
// Wall time, because the default CPU time covers only the main thread and would miss drawing done
// on other threads or waits for it.
BENCHMARK(BM_SdlOffscreen_FullChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlOffscreen_TypingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextRasterize_Panel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLayout_JapaneseParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
