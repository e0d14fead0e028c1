/*
 * Checks how a sprite becomes a quad in the world and then a draw command in screen pixels. One
 * test runs a table of sizes, pivots, flips and transforms through WorldCorners; the other sends a
 * part of a texture through a WorldView with AppendDrawCmds and reads back the command. The
 * renderer takes its placement from the GameObject it sits on, so both tests build a scene first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/world/SpriteRenderer.h"

using namespace Platform;

namespace {

SpritePtr MakeSprite(int w, int h, float ppu, Vector2 pivot) {
    return Sprite::Create(Texture::Create(w, h, Color::White()), ppu, pivot);
}

// The expected corners follow the texture, not the screen: expected[0] is where the texture's
// top-left ends up, even when a flip or a turn moves it away from the upper left of the quad.
struct CornerCase {
    const char* what;
    int w, h;
    float ppu;
    Vector2 pivot;
    bool flipX, flipY;
    Vector3 position;
    float rotation;
    Vector3 scale;
    // Texture top-left, top-right, bottom-right, bottom-left, in world units.
    Vector2 expected[4];
};

}  // namespace

TEST(SpriteRenderer, QuadCornersFollowPivotPixelsPerUnitFlipAndRotation) {
    // Size in units is pixels divided by ppu, and the pivot lands on the object's position. For
    // "feet pivot, moved", 100x200 at 100 ppu is 1x2 units; pivot (0.5, 0) gives x -0.5..0.5 and y
    // 0..2, and the move by (3, -1) gives x 2.5..3.5 and y -1..1.
    const std::vector<CornerCase> cases = {
        {"centred pivot",
         200,
         100,
         100,
         {0.5f, 0.5f},
         false,
         false,
         {0, 0, 0},
         0,
         {1, 1, 1},
         {{-1, 0.5f}, {1, 0.5f}, {1, -0.5f}, {-1, -0.5f}}},
        {"bottom-left pivot, 50 ppu",
         100,
         100,
         50,
         {0, 0},
         false,
         false,
         {0, 0, 0},
         0,
         {1, 1, 1},
         {{0, 2}, {2, 2}, {2, 0}, {0, 0}}},
        {"feet pivot, moved",
         100,
         200,
         100,
         {0.5f, 0},
         false,
         false,
         {3, -1, 0},
         0,
         {1, 1, 1},
         {{2.5f, 1}, {3.5f, 1}, {3.5f, -1}, {2.5f, -1}}},
        {"flipX mirrors about the pivot",
         100,
         100,
         100,
         {0, 0},
         true,
         false,
         {0, 0, 0},
         0,
         {1, 1, 1},
         {{0, 1}, {-1, 1}, {-1, 0}, {0, 0}}},
        {"flipY mirrors about the pivot",
         100,
         100,
         100,
         {0, 0},
         false,
         true,
         {0, 0, 0},
         0,
         {1, 1, 1},
         {{0, -1}, {1, -1}, {1, 0}, {0, 0}}},
        {"scaled",
         100,
         100,
         100,
         {0.5f, 0.5f},
         false,
         false,
         {0, 0, 0},
         0,
         {2, 3, 1},
         {{-1, 1.5f}, {1, 1.5f}, {1, -1.5f}, {-1, -1.5f}}},
        {"rotated a quarter turn",
         200,
         100,
         100,
         {0, 0},
         false,
         false,
         {0, 0, 0},
         90,
         {1, 1, 1},
         {{-1, 0}, {-1, 2}, {0, 2}, {0, 0}}},
    };
    for (const CornerCase& c : cases) {
        Scene scene;
        auto* obj = scene.CreateRoot("Character");
        obj->transform.localPosition = c.position;
        obj->transform.localRotation = c.rotation;
        obj->transform.localScale = c.scale;
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->sprite = MakeSprite(c.w, c.h, c.ppu, c.pivot);
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        Vector2 corners[4];
        // ASSERT leaves the test here, because the corners hold no result to compare when
        // WorldCorners returns false.
        ASSERT_TRUE(r->WorldCorners(corners)) << c.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].x, c.expected[i].x, 1e-4f) << c.what << " corner " << i;
            EXPECT_NEAR(corners[i].y, c.expected[i].y, 1e-4f) << c.what << " corner " << i;
        }
    }
}

TEST(SpriteRenderer, DrawsSubRectangleWithColourAndNothingWithoutSprite) {
    Scene scene;
    auto* obj = scene.CreateRoot("Bg");
    auto* r = obj->AddComponent<SpriteRenderer>();
    WorldView view{{100, 0, 0, -100, 50, 50}, {100, 100}};  // 1 unit = 100 px, origin at the centre
    std::vector<DrawCmd> cmds;
    r->AppendDrawCmds(view, cmds);
    EXPECT_TRUE(cmds.empty());

    auto tex = Texture::Create(64, 32);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    // In the 64x32 texture this rectangle starts at 16/64 and 8/32 and spans 32/64 and 16/32,
    // hence the uv of 0.25, 0.25, 0.5, 0.5 below.
    sprite->rect = {16, 8, 32, 16};
    sprite->pixelsPerUnit = 32;
    r->sprite = sprite;
    r->color = Color(1, 0.5f, 0.25f, 0.5f);
    r->AppendDrawCmds(view, cmds);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].texture, tex);
    EXPECT_EQ(cmds[0].textureVersion, tex->version());
    EXPECT_EQ(cmds[0].uv, (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(cmds[0].color, r->color);
    // 1 x 0.5 units centred: screen x 0..100, y 25..75 (y down).
    EXPECT_EQ(cmds[0].quad[0], (Vector2{0, 25}));
    EXPECT_EQ(cmds[0].quad[2], (Vector2{100, 75}));

    r->color.a = 0;  // invisible pictures cost nothing
    // AppendDrawCmds adds to the list, so the earlier command has to go before emptiness can show
    // that alpha 0 draws nothing.
    cmds.clear();
    r->AppendDrawCmds(view, cmds);
    EXPECT_TRUE(cmds.empty());
}
