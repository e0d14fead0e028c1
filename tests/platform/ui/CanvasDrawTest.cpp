/*
 * Checks the draw commands a canvas produces: which objects emit one, in what order, and with
 * which quad, texture coordinates and colour. Each test builds a small UiScene, has the canvas
 * fill a DrawLayer for a given screen size, and compares the commands by index. The first build
 * already yields rects placed for that size, but after moving, resizing or retexting an object the
 * tests call ui.Layout() before building again. Alpha changes show up without it.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiTestSupport.h"

namespace Platform {
namespace {

using Testing::FakeText;
using Testing::UiScene;

// Takes corners 0 and 2 as top-left and bottom-right, so the result describes the quad only while
// it is not rotated.
Rect QuadRect(const DrawCmd& c) {
    return {c.quad[0].x, c.quad[0].y, c.quad[2].x - c.quad[0].x, c.quad[2].y - c.quad[0].y};
}

TEST(CanvasDraw, SiblingOrderGroupAlphaAndHiddenSubtrees) {
    UiScene ui;
    GameObject* back = ui.Full(ui.root, "Back");
    back->AddComponent<Image>()->color = Color(1, 0, 0);
    GameObject* panel = ui.Box(ui.root, "Panel", {100, 100});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* img = panel->AddComponent<Image>();
    img->color = Color(0, 1, 0, 0.8f);
    GameObject* hidden = ui.Box(ui.root, "Hidden", {10, 10});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);

    DrawLayer layer;
    ui.canvas->BuildLayer(layer, {720, 1280});
    EXPECT_EQ(layer.name, "UICanvas");
    // Back comes first because it is the earlier sibling, and the inactive Hidden adds nothing.
    ASSERT_EQ(layer.cmds.size(), 2u);
    EXPECT_EQ(layer.cmds[0].color, Color(1, 0, 0));
    EXPECT_EQ(layer.cmds[0].texture, nullptr);
    // The group's alpha multiplies the image's own: 0.5 × 0.8 = 0.4.
    EXPECT_NEAR(layer.cmds[1].color.a, 0.4f, 1e-6);

    // At zero group alpha the panel's command is dropped rather than emitted fully transparent,
    // which leaves Back alone.
    group->alpha = 0;
    DrawLayer again;
    ui.canvas->BuildLayer(again, {720, 1280});
    EXPECT_EQ(again.cmds.size(), 1u);
}

TEST(CanvasDraw, MaskCutsGeometryAndTextureCoordinates) {
    UiScene ui;
    GameObject* view = ui.Add(ui.root, "View", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100});
    view->AddComponent<RectMask2D>();
    GameObject* pic = ui.Add(view, "Pic", {0, 1}, {0, 1}, {0, 1}, {50, 0}, {100, 100});
    auto* img = pic->AddComponent<Image>();
    img->sprite = Sprite::Create(Texture::Create(4, 4, Color::White()));
    DrawLayer layer;
    ui.canvas->BuildLayer(layer, {720, 1280});
    ASSERT_EQ(layer.cmds.size(), 1u);
    const DrawCmd& c = layer.cmds[0];
    // The picture spans x 50 to 150 and the view ends at 100, so half the width and, in step, half
    // the texture range remain.
    EXPECT_EQ(QuadRect(c), (Rect{50, 0, 50, 100}));
    EXPECT_EQ(c.uv, (Rect{0, 0, 0.5f, 1}));
    EXPECT_FALSE(c.clipped);
    pic->transform.anchoredPosition.x = 200;  // wholly outside
    ui.Layout();
    DrawLayer none;
    ui.canvas->BuildLayer(none, {720, 1280});
    EXPECT_TRUE(none.cmds.empty());
}

TEST(CanvasDraw, SlicedRoundedPanelKeepsCornerSize) {
    UiScene ui;
    GameObject* panel = ui.Add(ui.root, "Panel", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 100});
    auto* img = panel->AddComponent<Image>();
    UiSprites::RoundedRect(24).ApplyTo(*img);
    ASSERT_EQ(img->type, Image::Type::Sliced);
    DrawLayer layer;
    ui.canvas->BuildLayer(layer, {1080, 1920});  // canvas scale 1.5
    // Three columns by three rows, listed row by row from the top left, so index 8 is the
    // bottom-right corner of the 450×150 pixel panel.
    ASSERT_EQ(layer.cmds.size(), 9u);
    EXPECT_EQ(QuadRect(layer.cmds[0]), (Rect{0, 0, 36, 36}));  // 24 units × 1.5
    EXPECT_EQ(QuadRect(layer.cmds[8]), (Rect{450 - 36, 150 - 36, 36, 36}));

    // The generated picture: transparent outside the corner, opaque inside, soft in between.
    const Bitmap& px = img->sprite->texture->pixels();
    EXPECT_EQ(px.GetPixel(0, 0).a, 0.f);
    EXPECT_EQ(px.GetPixel(px.width / 2, px.height / 2).a, 1.f);
    bool soft = false;
    for (int y = 0; y < px.height / 2; ++y)
        for (int x = 0; x < px.width / 2; ++x) {
            float a = px.GetPixel(x, y).a;
            soft = soft || (a > 0.f && a < 1.f);
        }
    EXPECT_TRUE(soft);
    // Too small for its corners: they shrink together.
    panel->transform.sizeDelta = {40, 40};
    ui.Layout();
    DrawLayer small;
    ui.canvas->BuildLayer(small, {720, 1280});
    // Two 24-unit corners need 48 units but only 40 exist, so each is cut to 20.
    EXPECT_EQ(QuadRect(small.cmds[0]), (Rect{0, 0, 20, 20}));
}

TEST(CanvasDraw, TextIsRasterizedOnceUntilItChanges) {
    FakeText fake;
    fake.Install();
    UiScene ui;
    GameObject* label = ui.Add(ui.root, "Label", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100});
    auto* t = label->AddComponent<Text>();
    t->text = "Hello";
    t->fontSize = 20;
    t->alignment = TextAlign::MiddleCenter;
    for (int i = 0; i < 3; ++i) {
        DrawLayer layer;
        ui.canvas->BuildLayer(layer, {720, 1280});
        ASSERT_EQ(layer.cmds.size(), 1u);
        // The fake makes each character half the font size wide: 5 × 10 = 50 by 20, centred in
        // 400×100 at (350 / 2, 80 / 2).
        EXPECT_EQ(QuadRect(layer.cmds[0]), (Rect{175, 40, 50, 20}));
    }
    EXPECT_EQ(fake.renders, 1);
    t->color.a = 0.5f;  // a fade: no new texture
    DrawLayer faded;
    ui.canvas->BuildLayer(faded, {720, 1280});
    EXPECT_EQ(fake.renders, 1);
    // Opacity travels in the command's colour, which is why the rendered texture can be reused.
    EXPECT_FLOAT_EQ(faded.cmds[0].color.a, 0.5f);
    t->text = "Bye";
    ui.Layout();
    DrawLayer changed;
    ui.canvas->BuildLayer(changed, {720, 1280});
    EXPECT_EQ(fake.renders, 2);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

// With the packed fonts: wrapping at half the width makes the text taller.
TEST(CanvasDraw, RealTextWrapsAndDraws) {
    Testing::UiScene ui;
    GameObject* label = ui.Add(ui.root, "Label", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {600, 100});
    auto* t = label->AddComponent<Text>();
    t->text = "A line of story text that needs some room";
    t->fontSize = 30;
    ui.Layout();
    float oneLine = t->preferredHeight();
    // A zero height here would let the comparison below pass on almost any value.
    ASSERT_GT(oneLine, 0);
    label->transform.sizeDelta.x = 200;
    ui.Layout();
    EXPECT_GT(t->preferredHeight(), oneLine * 1.5f);
    DrawLayer layer;
    ui.canvas->BuildLayer(layer, {720, 1280});
    ASSERT_EQ(layer.cmds.size(), 1u);
    EXPECT_TRUE(layer.cmds[0].texture);
    EXPECT_LE(layer.cmds[0].quad[1].x - layer.cmds[0].quad[0].x, 201.f);
}

}  // namespace
}  // namespace Platform
