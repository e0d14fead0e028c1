#include "platform/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include "DrawQuad.h"

#include "platform/gfx/ImageOps.h"

namespace Platform {
namespace {

// Mesa's GL drivers leak at unload, which a leak-checking build reports as ours: there the
// test takes SDL's own software renderer on the dummy driver.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kDrivers[] = {"dummy"};
#else
constexpr const char* kDrivers[] = {"offscreen", "dummy"};
#endif

std::unique_ptr<SdlRenderer> MakeHeadless(int w, int h) {
    for (const char* driver : kDrivers) {
        SdlRenderer::Options o;
        o.hidden = true;
        o.videoDriver = driver;
        std::string error;
        if (auto r = SdlRenderer::Create("test", w, h, o, &error)) return r;
    }
    return nullptr;
}

void ExpectPixel(const Bitmap& img, int x, int y, std::array<int, 3> rgb) {
    const uint8_t* p = img.Row(y) + x * 4;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], rgb[k], 3) << "at " << x << "," << y << " channel " << k;
}

TEST(SdlRenderer, DrawsBlendsKeepsUnchangedRegionsAndAppliesEffects) {
    auto r = MakeHeadless(32, 32);
    if (!r) GTEST_SKIP() << "no SDL renderer can be created here";
    auto half = Texture::Create(8, 8, Color::RGBA8(255, 0, 0, 128));
    DrawList list;
    list.clearColor = Color::RGBA8(0, 0, 255);
    list.layers.push_back(
        {"stage", {Quad(half, 0, 0, 8, 8, Color::White()), Quad(nullptr, 16, 0, 8, 8, Color::RGBA8(0, 255, 0))}, {}});
    r->Render(list);
    Bitmap f;
    ASSERT_TRUE(r->ReadPixels(f));
    ASSERT_EQ(f.width, 32);
    ExpectPixel(f, 4, 4, {128, 0, 127});
    ExpectPixel(f, 20, 4, {0, 255, 0});
    ExpectPixel(f, 20, 20, {0, 0, 255});

    r->Render(list);
    EXPECT_EQ(r->FramesRendered(), 1u);
    // Only the second quad changes; the first must survive the partial redraw.
    list.layers[0].cmds[1].color = Color::RGBA8(255, 255, 0);
    r->Render(list);
    ASSERT_TRUE(r->ReadPixels(f));
    ExpectPixel(f, 4, 4, {128, 0, 127});
    ExpectPixel(f, 20, 4, {255, 255, 0});

    ImageEffect gray;
    gray.kind = ImageEffect::Kind::Grayscale;
    list.layers[0].effects = {gray};
    r->Render(list);
    ASSERT_TRUE(r->ReadPixels(f));
    ExpectPixel(f, 20, 4, {226, 226, 226});
    ExpectPixel(f, 20, 20, {0, 0, 255});  // the clear colour is not part of the layer
    EXPECT_EQ(r->FramesRendered(), 3u);
}

}  // namespace
}  // namespace Platform
