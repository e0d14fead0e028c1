/*
 * Compares three ways of showing one short animation: a window that presents only damaged
 * rectangles, a window that presents everything, and an offscreen renderer without damage
 * tracking. Step builds each frame's list from the frame number alone, and all three must give the
 * same bytes after every frame. The count of presented pixels shows that the first window really
 * did less work.
 */
#include "platform/render/WindowSurfaceRenderer.h"

#include <gtest/gtest.h>

#include "DrawQuad.h"

#include <cmath>

namespace Platform {
namespace {

// Twice the window's size in this test, so the background is scaled down; the x ^ y channel adds
// fine detail that makes a misplaced redraw visible.
TexturePtr Gradient(int w, int h) {
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.Row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            p[3] = 255;
        }
    return Texture::FromImage(std::move(img));
}

// A soft round hint that bobs over a still background, as a story step's tap hint does.
DrawList Step(const TexturePtr& bg, const TexturePtr& hint, int frame) {
    DrawList l;
    l.layers.push_back({"stage", {Quad(bg, 0, 0, 120, 200)}, {}});
    // Moves the hint at most 6 pixels either way, so it stays between rows 154 and 182, inside the
    // window. Its alpha swings from 0.1 to 0.9 and it never vanishes.
    const float bob = 6.f * std::sin(frame * 0.4f);
    l.layers.push_back({"ui",
                        {Quad(nullptr, 10, 150, 100, 40, Color(0, 0, 0, 0.6f)),
                         Quad(hint, 90.3f, 160.f + bob, 16, 16, Color(1, 1, 1, 0.5f + 0.4f * std::sin(frame * 0.3f)))},
                        {}});
    return l;
}

std::unique_ptr<WindowSurfaceRenderer> MakeWindow() {
    WindowSurfaceRenderer::Options o;
    o.hidden = true;
    o.videoDriver = "dummy";
    return WindowSurfaceRenderer::Create("test", 120, 200, o);
}

TEST(WindowSurfaceRenderer, DamagedRectanglePresentEqualsFullPresent) {
    auto damaged = MakeWindow();
    if (!damaged) GTEST_SKIP() << "no window surface can be had here";
    auto full = MakeWindow();
    // The first window proved that one can be made here, so a missing second one is a failure, not
    // a skip.
    ASSERT_TRUE(full);
    full->SetFullPresent(true);
    SoftwareRenderer offscreen(120, 200);
    offscreen.SetDamageTracking(false);

    Bitmap hintPx(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.f;
            uint8_t* p = hintPx.Row(y) + x * 4;
            p[0] = 255, p[1] = 240, p[2] = 200;
            // Corner pixels have d = 10.6 / 8 = 1.33. Without the clamp a negative value would be
            // converted to uint8_t, which is undefined.
            p[3] = static_cast<uint8_t>(std::clamp(1.f - d, 0.f, 1.f) * 255);
        }
    const TexturePtr bg = Gradient(240, 400), hint = Texture::FromImage(std::move(hintPx));
    for (int frame = 0; frame < 12; ++frame) {
        const DrawList list = Step(bg, hint, frame);
        damaged->Render(list);
        full->Render(list);
        offscreen.Render(list);
        if (frame > 0) {
            // Only the hint's old and new places go to the window.
            EXPECT_GT(damaged->LastPresentedPixels(), 0);
            // The hint touches about 17 x 17 pixels, so even its old and new places counted apart
            // stay well below 1200.
            EXPECT_LE(damaged->LastPresentedPixels(), 30 * 40) << "frame " << frame;
            EXPECT_EQ(full->LastPresentedPixels(), 120 * 200);
        }
        Bitmap a, b, c;
        ASSERT_TRUE(damaged->ReadPixels(a));
        ASSERT_TRUE(full->ReadPixels(b));
        ASSERT_TRUE(offscreen.ReadPixels(c));
        ASSERT_EQ(a.rgba, b.rgba) << "frame " << frame;
        ASSERT_EQ(a.rgba, c.rgba) << "frame " << frame;
    }
    // A still frame presents nothing.
    const int64_t before = damaged->FramesRendered();
    // A newly built list with the values of the last frame: it must be recognised by content, not
    // by address.
    damaged->Render(Step(bg, hint, 11));
    EXPECT_EQ(damaged->FramesRendered(), static_cast<uint64_t>(before));
}

}  // namespace
}  // namespace Platform
