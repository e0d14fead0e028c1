#include "platform/render/SoftwareTextureCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "DrawQuad.h"
#include "platform/render/SoftwareRenderer.h"

namespace Platform {
namespace {

SoftwareTextureCache::ScaledKey KeyFor(const Texture& t, int dw, int dh) {
    return {t.id(), t.version(), 0, 0, t.width(), t.height(), dw, dh};
}

TEST(SoftwareTextureCache, ScaledCopiesStayWithinTheirBudgetAndKeepNoFullSizeCopy) {
    SoftwareTextureCache cache;
    const size_t copy = 50 * 50 * 4;
    cache.SetScaledBudget(3 * copy);
    std::vector<TexturePtr> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(Texture::Create(200, 200, Color::RGBA8(10 * i, 0, 0)));
    // Six pictures drawn in one frame, each only at a smaller size.
    for (const auto& p : pictures) {
        const auto& e = cache.GetScaled(p, KeyFor(*p, 50, 50));
        EXPECT_EQ(e.premul.width, 50);
        EXPECT_TRUE(e.opaque);
    }
    EXPECT_EQ(cache.Copies(), 6u) << "a picture drawn only resized keeps no full-size copy";
    cache.EndFrame();
    EXPECT_LE(cache.ScaledBytes(), 3 * copy);
    // The most recently used survive; the evicted are made again, with the same pixels.
    const auto& again = cache.GetScaled(pictures[0], KeyFor(*pictures[0], 50, 50));
    EXPECT_EQ(again.premul.Row(10)[0], 0);
    const auto& last = cache.GetScaled(pictures[5], KeyFor(*pictures[5], 50, 50));
    EXPECT_EQ(last.premul.Row(10)[0], 50);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

// A picture with detail and soft alpha, so resampling and blending both show.
Bitmap Pattern(int w, int h) {
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, Color::RGBA8(x * 6, y * 8, (x ^ y) * 9, 40 + (x * 5 + y * 3) % 215));
    return img;
}

DrawList Scene(const TexturePtr& tex, float w, float h) {
    DrawList l;
    l.layers.push_back({"stage", {Quad(tex, 3, 2, w, h, Color(1, 0.8f, 0.9f, 0.9f))}, {}});
    return l;
}

Bitmap Rendered(SoftwareRenderer& r) {
    Bitmap out;
    r.ReadPixels(out);
    return out;
}

TEST(SoftwareTextureCache, DecodedPictureDrawsWhenReadyAndKeepsOnlyItsDrawnCopy) {
    const Bitmap pattern = Pattern(40, 30);
    int decodes = 0;
    auto lazy = Texture::FromSource(40, 30, [&](std::string&) -> std::optional<Bitmap> {
        ++decodes;
        return pattern;
    });
    auto plain = Texture::FromImage(pattern);
    SoftwareRenderer expected(48, 40), r(48, 40);
    expected.Render(Scene(plain, 25, 19));

    // First sight: nothing drawn, the picture asked for on the worker.
    r.Render(Scene(lazy, 25, 19));
    auto missing = r.TakeMissingPictures();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(Rendered(r).GetPixel(10, 10), Color::Black());
    lazy->WaitForPixels();
    r.Render(Scene(lazy, 25, 19));
    EXPECT_TRUE(r.TakeMissingPictures().empty());
    EXPECT_EQ(Rendered(r).rgba, Rendered(expected).rgba) << "the same pixels as a picture decoded up front";
    EXPECT_FALSE(lazy->resident()) << "the full-size pixels go once the drawn copy exists";

    // Redrawn over while on screen: the copy serves, no decode.
    DrawList over = Scene(lazy, 25, 19);
    over.layers[0].cmds.push_back(Quad(nullptr, 5, 5, 4, 4, Color::RGBA8(0, 200, 0)));
    r.Render(over);
    EXPECT_EQ(decodes, 1);
    // A new size decodes again at once (no hole where the picture was) and matches.
    expected.Render(Scene(plain, 37, 28));
    r.Render(Scene(lazy, 37, 28));
    EXPECT_TRUE(r.TakeMissingPictures().empty());
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(Rendered(r).rgba, Rendered(expected).rgba);
}

TEST(SoftwareTextureCache, SizesChangingEveryFrameAreNotKeptAndStretchedMiddlesKeepOneRow) {
    SoftwareTextureCache cache;
    auto glow = Texture::FromImage(Pattern(16, 16));
    const std::unordered_set<uint64_t> onScreen{glow->id()};
    for (int frame = 0; frame < 30; ++frame) {
        // Three particles of one picture, growing every frame.
        for (int p = 0; p < 3; ++p) cache.GetScaled(glow, KeyFor(*glow, 40 + frame + p * 50, 40 + frame + p * 50));
        cache.EndFrame(&onScreen);
    }
    EXPECT_LE(cache.Copies(), 3u);

    // A sliced panel's middle: two equal rows stretched far, drawn exactly as a plain fill.
    Bitmap middle(2, 2, Color::RGBA8(250, 240, 200, 230));
    auto panel = Texture::FromImage(middle);
    const auto& e = cache.GetScaled(panel, KeyFor(*panel, 300, 200));
    EXPECT_TRUE(e.repeatRow);
    EXPECT_EQ(e.premul.height, 1);
    SoftwareRenderer stretched(320, 220), flat(320, 220);
    stretched.Render(Scene(panel, 300, 200));
    flat.Render(Scene(Texture::FromImage(Bitmap(300, 200, Color::RGBA8(250, 240, 200, 230))), 300, 200));
    EXPECT_EQ(Rendered(stretched).rgba, Rendered(flat).rgba);
}

}  // namespace
}  // namespace Platform
