/*
 * Applies the picture operations to tiny bitmaps whose results can be worked out by hand. The
 * tests write single pixels, run one operation and read pixels back, with a tolerance of one where
 * rounding may differ. Colour effects, blurring and the effect list change the bitmap they are
 * given, so copies are taken where the source is needed again; trimming, resizing and the
 * shrinking blur return a new one.
 */
#include "platform/gfx/ImageOps.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

// Writes four bytes in the order red, green, blue, alpha, with no bounds check of its own.
void Put(Bitmap& img, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = img.Row(y) + x * 4;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// The channels are widened to int so that a failed comparison prints numbers rather than
// characters.
std::array<int, 4> At(const Bitmap& img, int x, int y) {
    const uint8_t* p = img.Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageOps, GrayscaleSepiaAndCurvesGiveKnownValues) {
    Bitmap img(2, 1);
    Put(img, 0, 0, 255, 0, 0, 200);
    Put(img, 1, 0, 100, 100, 100, 255);
    Bitmap g = img;
    ImageOps::Grayscale(g);
    EXPECT_EQ(At(g, 0, 0), (std::array<int, 4>{76, 76, 76, 200}));  // 0.30 of red, alpha kept
    EXPECT_EQ(At(g, 1, 0), (std::array<int, 4>{100, 100, 100, 255}));
    Bitmap half = img;
    ImageOps::Grayscale(half, 0.5f);
    // Half strength lies midway between the source and the full effect: (255 + 76) / 2 = 165.
    EXPECT_NEAR(At(half, 0, 0)[0], (255 + 76) / 2, 1);

    Bitmap s(1, 1);
    Put(s, 0, 0, 100, 100, 100, 255);
    ImageOps::Sepia(s);
    // 0.393+0.769+0.189 = 1.351, 0.349+0.686+0.168 = 1.203, 0.272+0.534+0.131 = 0.937
    EXPECT_NEAR(At(s, 0, 0)[0], 135, 1);
    EXPECT_NEAR(At(s, 0, 0)[1], 120, 1);
    EXPECT_NEAR(At(s, 0, 0)[2], 94, 1);

    // A curve is a table with 256 entries, and an empty one leaves its channel alone. Here green
    // keeps its value while red and blue are inverted, so (255, 0, 0) becomes (0, 0, 255).
    std::vector<uint8_t> invert(256), empty;
    for (int i = 0; i < 256; ++i) invert[i] = static_cast<uint8_t>(255 - i);
    Bitmap c = img;
    ImageOps::ColorCurves(c, invert, empty, invert);
    EXPECT_EQ(At(c, 0, 0), (std::array<int, 4>{0, 0, 255, 200}));
    EXPECT_EQ(At(c, 1, 0), (std::array<int, 4>{155, 100, 155, 255}));
}

TEST(ImageOps, BlurSpreadsAndKeepsFlatAreasAndTotals) {
    // A flat picture must stay flat up to its borders; weight lost beyond the edge would darken
    // the outer pixels.
    Bitmap flat(9, 9, Color::RGBA8(40, 80, 120, 255));
    ImageOps::BlurInPlace(flat, 2, 3);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(At(flat, x, y), (std::array<int, 4>{40, 80, 120, 255}));

    Bitmap dot(21, 21, Color::RGBA8(0, 0, 0, 255));
    Put(dot, 10, 10, 255, 255, 255, 255);
    Bitmap once = dot;
    ImageOps::BlurInPlace(once, 1, 1);  // 3x3 box: 255/9 = 28 in the whole neighbourhood
    EXPECT_EQ(At(once, 10, 10)[0], 28);
    EXPECT_EQ(At(once, 9, 11)[0], 28);
    // Two columns from the dot, out of reach of a single pass with radius 1.
    EXPECT_EQ(At(once, 12, 10)[0], 0);
    Bitmap more = dot;
    ImageOps::BlurInPlace(more, 1, 2);
    EXPECT_GT(At(more, 12, 10)[0], 0);                    // a second pass reaches further
    EXPECT_GT(At(more, 10, 10)[0], At(more, 11, 10)[0]);  // and peaks in the centre

    Bitmap big(64, 32, Color::White());
    Bitmap small = ImageOps::Blur(big, 3, 2, 1);
    EXPECT_EQ(small.width, 32);
    EXPECT_EQ(small.height, 16);
}

TEST(ImageOps, TrimFindsOffsetOfVisiblePixels) {
    Bitmap img(10, 8);
    Put(img, 3, 2, 1, 2, 3, 255);
    // An alpha of 1 already counts as visible. The kept box spans columns 3 to 6 and rows 2 to 5,
    // so it is 4 by 4 and this pixel moves to (3, 3).
    Put(img, 6, 5, 4, 5, 6, 1);
    TrimResult t = ImageOps::TrimTransparent(img);
    EXPECT_EQ(t.offsetX, 3);
    EXPECT_EQ(t.offsetY, 2);
    EXPECT_EQ(t.image.width, 4);
    EXPECT_EQ(t.image.height, 4);
    EXPECT_EQ(At(t.image, 0, 0), (std::array<int, 4>{1, 2, 3, 255}));
    EXPECT_EQ(At(t.image, 3, 3), (std::array<int, 4>{4, 5, 6, 1}));

    TrimResult none = ImageOps::TrimTransparent(Bitmap(5, 5));
    EXPECT_TRUE(none.image.empty());
}

TEST(ImageOps, ResizeAndEffectList) {
    Bitmap img(2, 1);
    Put(img, 0, 0, 0, 0, 0, 255);
    Put(img, 1, 0, 200, 200, 200, 255);
    Bitmap same = ImageOps::Resize(img, 2, 1);
    EXPECT_EQ(same.rgba, img.rgba);
    // Sampling goes by pixel centres: output column 1 lies at (1 + 0.5) * 2 / 4 - 0.5 = 0.25 in
    // the source, giving 50, and column 2 at 0.75, giving 150. The outer columns fall beyond the
    // end centres and take the end values.
    Bitmap wide = ImageOps::Resize(img, 4, 1);
    EXPECT_EQ(At(wide, 0, 0)[0], 0);
    EXPECT_EQ(At(wide, 3, 0)[0], 200);
    EXPECT_NEAR(At(wide, 1, 0)[0], 50, 1);  // a quarter of the way
    EXPECT_NEAR(At(wide, 2, 0)[0], 150, 1);

    Bitmap e(1, 1);
    Put(e, 0, 0, 255, 0, 0, 255);
    ImageEffect gray;
    gray.kind = ImageEffect::Kind::Grayscale;
    ImageEffect off = gray;
    off.kind = ImageEffect::Kind::Sepia;
    // An effect with amount 0 must change nothing. Full sepia would first turn the red into about
    // (100, 89, 69), and the grey would no longer be 76.
    off.amount = 0;
    ImageOps::ApplyEffects(e, {off, gray});
    EXPECT_EQ(At(e, 0, 0), (std::array<int, 4>{76, 76, 76, 255}));
}

}  // namespace
}  // namespace Platform
