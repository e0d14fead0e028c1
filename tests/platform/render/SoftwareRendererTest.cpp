/*
 * Draws small lists with the software renderer and compares the pixels read back with values
 * worked out by hand. OneLayer wraps commands into a list, Frame copies out the finished picture,
 * and Px with ExpectNear compare single pixels. The renderer remembers what it drew between Render
 * calls, so later tests edit a list in place, render it again and look at how much was redrawn.
 * The last test runs a damage-tracking renderer beside one with tracking off, over a seeded series
 * of random changes, and wants identical bytes.
 */
#include "platform/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include "DrawQuad.h"

#include <random>

namespace Platform {
namespace {

DrawList OneLayer(std::vector<DrawCmd> cmds, Color clear = Color::Black()) {
    DrawList l;
    l.clearColor = clear;
    l.layers.push_back({"stage", std::move(cmds), {}});
    return l;
}

// Pixel x starts at byte 4 * x of its row, red first. x is not checked here, so it must lie inside
// the picture.
std::array<int, 4> Px(const Bitmap& img, int x, int y) {
    const uint8_t* p = img.Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The default slack of 1 absorbs rounding: half of 255 is 127.5 and may land on either side.
void ExpectNear(std::array<int, 4> got, std::array<int, 4> want, int tol = 1) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], tol) << "channel " << k;
}

// EXPECT, not ASSERT: gtest's ASSERT macros return without a value, so they do not compile in a
// function that returns a Bitmap. After a failed read the test carries on with whatever out holds.
Bitmap Frame(SoftwareRenderer& r) {
    Bitmap out;
    EXPECT_TRUE(r.ReadPixels(out));
    return out;
}

TEST(SoftwareRenderer, BlendsTintsFillsAndClips) {
    SoftwareRenderer r(16, 16);
    auto half = Texture::Create(4, 4, Color::RGBA8(255, 0, 0, 128));
    auto white = Texture::Create(4, 4, Color::White());
    DrawCmd clipped = Quad(nullptr, 0, 8, 16, 8, Color(0, 0, 1, 1));
    clipped.clipped = true;
    clipped.clip = {4, 10, 2, 2};
    // Commands paint in list order. The blue fill has to come first, because the translucent quads
    // blend with what is already there.
    r.Render(OneLayer({Quad(nullptr, 0, 0, 16, 16, Color::RGBA8(0, 0, 255)),  // solid fill
                       Quad(half, 0, 0, 4, 4),                                // red at 50% over blue
                       Quad(white, 8, 0, 4, 4, Color(1, 1, 0, 0.5f)),         // tinted yellow at 50%
                       clipped},
                      Color::Black()));
    Bitmap f = Frame(r);
    // Red is 255 * 128/255 = 128, and the blue below keeps 255 * 127/255 = 127.
    ExpectNear(Px(f, 1, 1), {128, 0, 127, 255});
    ExpectNear(Px(f, 9, 1), {128, 128, 127, 255});
    ExpectNear(Px(f, 5, 5), {0, 0, 255, 255});
    // The clip keeps the fill to its rectangle.
    ExpectNear(Px(f, 4, 10), {0, 0, 255, 255});
    ExpectNear(Px(f, 6, 10), {0, 0, 255, 255});
    EXPECT_EQ(r.FramesRendered(), 1u);
}

TEST(SoftwareRenderer, ScalesMirrorsAndRotates) {
    SoftwareRenderer r(20, 20);
    Bitmap two(2, 1);
    two.SetPixel(0, 0, Color::RGBA8(255, 0, 0));
    two.SetPixel(1, 0, Color::RGBA8(0, 255, 0));
    auto tex = Texture::FromImage(two);
    DrawCmd mirrored = Quad(tex, 10, 5, -8, 2);  // left edge at 10: drawn mirrored over 2..10
    DrawCmd rotated;
    rotated.texture = Texture::Create(1, 1, Color::White());
    // This command is filled in by hand, so its texture version and all four corners have to be
    // set here.
    rotated.textureVersion = 1;
    // A square of side 6 turned 45 degrees around (10, 14).
    const float d = 4.2426f;
    // Corners run clockwise from the top. Each lies half a diagonal from the centre: 6 / sqrt(2) =
    // 4.2426.
    rotated.quad[0] = {10, 14 - d};
    rotated.quad[1] = {10 + d, 14};
    rotated.quad[2] = {10, 14 + d};
    rotated.quad[3] = {10 - d, 14};
    rotated.color = Color::White();
    r.Render(OneLayer({Quad(tex, 0, 0, 8, 4), mirrored, rotated}));
    Bitmap f = Frame(r);
    // The centre of pixel 0 falls before the centre of the first texel, so sampling clamps to pure
    // red instead of mixing.
    ExpectNear(Px(f, 0, 2), {255, 0, 0, 255});
    ExpectNear(Px(f, 7, 2), {0, 255, 0, 255});
    // Pixel centre 3.5 maps to 3.5 * 2/8 - 0.5 = 0.375 between the texel centres: red 255 * 0.625
    // = 159, green 255 * 0.375 = 96.
    ExpectNear(Px(f, 3, 2), {159, 96, 0, 255});  // bilinear: 3/8 of the way to the second texel
    ExpectNear(Px(f, 2, 4), {0, 0, 0, 255});     // nothing below the quad
    ExpectNear(Px(f, 9, 5), {255, 0, 0, 255});   // mirrored: red on the right
    ExpectNear(Px(f, 2, 6), {0, 255, 0, 255});
    ExpectNear(Px(f, 1, 6), {0, 0, 0, 255});
    // Rotated square: centre and points along the diagonals inside, corners of its bounding box outside.
    ExpectNear(Px(f, 10, 14), {255, 255, 255, 255});
    ExpectNear(Px(f, 7, 14), {255, 255, 255, 255});
    ExpectNear(Px(f, 10, 11), {255, 255, 255, 255});
    // A point is inside when |dx| + |dy| from (10, 14) is at most 4.24. Here the pixel centre
    // (7.5, 11.5) gives 2.5 + 2.5 = 5, while (7, 14) above gives 2.5 + 0.5 = 3.
    ExpectNear(Px(f, 7, 11), {0, 0, 0, 255});
    ExpectNear(Px(f, 13, 17), {0, 0, 0, 255});
}

TEST(SoftwareRenderer, EffectsChangeOnlyTheirLayer) {
    SoftwareRenderer r(8, 8);
    DrawList l;
    l.layers.push_back({"stage", {Quad(nullptr, 0, 0, 4, 8, Color::RGBA8(255, 0, 0))}, {}});
    ImageEffect gray;
    gray.kind = ImageEffect::Kind::Grayscale;
    l.layers[0].effects = {gray};
    l.layers.push_back({"ui", {Quad(nullptr, 4, 0, 4, 8, Color::RGBA8(255, 0, 0))}, {}});
    r.Render(l);
    Bitmap f = Frame(r);
    // Grey is weighted by brightness, not averaged: red counts 0.299, and 255 * 0.299 = 76.
    ExpectNear(Px(f, 1, 1), {76, 76, 76, 255});
    ExpectNear(Px(f, 6, 1), {255, 0, 0, 255});
    // Turning the effect off redraws without it.
    l.layers[0].effects.clear();
    r.Render(l);
    ExpectNear(Px(Frame(r), 1, 1), {255, 0, 0, 255});
}

TEST(SoftwareRenderer, StillListDrawsNoFrame) {
    SoftwareRenderer r(8, 8);
    auto list = OneLayer({Quad(nullptr, 1, 1, 2, 2, Color::White())});
    r.Render(list);
    r.Render(list);
    r.Render(list);
    EXPECT_EQ(r.FramesRendered(), 1u);
    list.layers[0].cmds[0].quad[0].x += 0;  // unchanged
    list.layers[0].cmds[0].color = Color(1, 0, 0, 1);
    r.Render(list);
    EXPECT_EQ(r.FramesRendered(), 2u);
    // Only the recoloured 2 x 2 quad is drawn again, not the 64 pixels of the frame.
    EXPECT_EQ(r.LastRedrawnPixels(), 4);
}

// A stage of moving, fading, appearing and vanishing pictures, texts changing, effects switched:
// after every step the partly redrawn frame must equal a frame drawn whole.
TEST(SoftwareRenderer, DirtyRegionsReproduceFullRedrawsExactly) {
    const int W = 96, H = 128;
    // The fixed seed makes a failing step come back on the next run of the same build.
    std::mt19937 rng(7);
    auto randomTexture = [&](int w, int h) {
        Bitmap img(w, h);
        for (auto& b : img.rgba) b = static_cast<uint8_t>(rng());
        for (int y = 0; y < h; ++y)  // transparent margins, as character pictures have
            for (int x = 0; x < w; ++x)
                if (x < w / 4 || y < h / 5) img.Row(y)[x * 4 + 3] = 0;
        return Texture::FromImage(img);
    };
    Bitmap bgPixels(W, H);
    for (auto& b : bgPixels.rgba) b = static_cast<uint8_t>(rng());
    // An opaque background gives each pixel a defined colour under the translucent pictures.
    for (size_t i = 3; i < bgPixels.rgba.size(); i += 4) bgPixels.rgba[i] = 255;
    auto bg = Texture::FromImage(bgPixels);
    std::vector<TexturePtr> chars;
    for (int i = 0; i < 5; ++i) chars.push_back(randomTexture(20 + i * 3, 40 + i));

    DrawList list;
    list.clearColor = Color::Black();
    list.layers.push_back({"stage", {}, {}});
    list.layers.push_back({"ui", {}, {}});
    list.layers[0].cmds.push_back(Quad(bg, 0, 0, W, H));
    // Pictures 30 wide set 15 apart overlap their neighbours, so redrawing one must also restore
    // the parts of others above and below it.
    for (int i = 0; i < 5; ++i) list.layers[0].cmds.push_back(Quad(chars[i], 5.f + i * 15, 30, 30, 60));
    list.layers[1].cmds.push_back(Quad(nullptr, 4, 90, 88, 30, Color(0, 0, 0, 0.6f)));

    SoftwareRenderer partial(W, H), whole(W, H);
    whole.SetDamageTracking(false);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    int partialFrames = 0;
    for (int step = 0; step < 60; ++step) {
        auto& stage = list.layers[0].cmds;
        auto& ui = list.layers[1].cmds;
        switch (step % 7) {
            case 0:
                // Adding 1 skips the background at index 0. The modulo needs at least two
                // commands, which the size check in case 3 preserves.
                stage[1 + rng() % (stage.size() - 1)].color.a = unit(rng);
                break;  // fade
            case 1: {   // move by a fraction of a pixel or more, sometimes scaled
                auto& c = stage[1 + rng() % (stage.size() - 1)];
                float dx = unit(rng) * 6 - 3, s = 1 + unit(rng) * 0.3f;
                for (auto& p : c.quad) p.x += dx;
                // Widens from the left edge: with corners at 10 and 40 and s = 1.2 the right edge
                // goes to 46. The lower right corner then copies it, keeping the quad a rectangle.
                c.quad[1].x = c.quad[0].x + (c.quad[1].x - c.quad[0].x) * s;
                c.quad[2].x = c.quad[1].x;
                break;
            }
            case 2: {  // typing text: a new texture each time
                // Drops the previous text but keeps the panel at index 0, so there is at most one
                // text on it.
                if (ui.size() > 1) ui.pop_back();
                ui.push_back(Quad(randomTexture(10 + step % 30, 8), 8, 95, 10.f + step % 30, 8));
                break;
            }
            case 3:
                if (stage.size() > 2) stage.erase(stage.begin() + 1 + static_cast<long>(rng() % (stage.size() - 1)));
                break;
            case 4:
                stage.push_back(Quad(chars[rng() % chars.size()], unit(rng) * 70, unit(rng) * 60, 25, 50));
                break;
            case 5: {  // in-place edit of a texture
                auto& t = chars[rng() % chars.size()];
                // Changes the red and alpha of pixel (3, 20). It lies in the transparent left
                // margin of each picture, at least 5 wide, so the first edit turns a clear pixel
                // opaque.
                t->mutablePixels().Row(20)[3 * 4] = static_cast<uint8_t>(rng());
                t->mutablePixels().Row(20)[3 * 4 + 3] = 255;
                t->Apply();
                // Commands carry their own copy of the texture version. Without this refresh the
                // list would still name the old one after the edit.
                for (auto& c : stage)
                    if (c.texture == t) c.textureVersion = t->version();
                break;
            }
            case 6: {
                ImageEffect e;
                e.kind = step % 2 ? ImageEffect::Kind::Sepia : ImageEffect::Kind::Blur;
                e.blurSize = 2;
                e.blurIterations = 1;
                // Switches on at step 6, off at 13, on at 20 and so on, so the other changes are
                // tried both with and without an effect on the stage.
                if (list.layers[0].effects.empty()) list.layers[0].effects = {e};
                else list.layers[0].effects.clear();
                break;
            }
        }
        partial.Render(list);
        whole.Render(list);
        if (partial.LastRedrawnPixels() < W * H) ++partialFrames;
        Bitmap a = Frame(partial), b = Frame(whole);
        // Exact equality, with no slack. ASSERT stops at the first bad step, since the partial
        // renderer builds on its own last frame and would carry the error onward.
        ASSERT_EQ(a.rgba, b.rgba) << "step " << step;
    }
    EXPECT_GT(partialFrames, 20);  // the comparison must exercise partial redraws
}

}  // namespace
}  // namespace Platform
