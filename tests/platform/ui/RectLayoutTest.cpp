/*
 * Checks how anchors, pivot, position, size and scale become screen rectangles, and how the canvas
 * scaler picks its factor. The rectangle tests build a small UiScene, run ui.Layout() and read
 * screenRect, which is in pixels with y down, although positions are given with y up. The scaler
 * test needs no scene and calls ComputeScaleFactor directly.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiTestSupport.h"

namespace Platform {
namespace {

using Testing::UiScene;

void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.width, want.width, 1e-3);
    EXPECT_NEAR(r.height, want.height, 1e-3);
}

struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;  // screen pixels, y down, inside a 400×200 parent placed at (100, 300)
};

TEST(RectLayout, AnchorsPivotPositionAndSize) {
    // The anchors mark a span of the parent, and size is added to it: stretched both ways, 400 −
    // 40 = 360 by 200 − 20 = 180. The position then moves the pivot from the anchor. In the last
    // case the anchor is at x = 100 + 0.25 × 400 = 200, plus 5, minus half the width of 50, which
    // gives 180.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {100, 450, 100, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {400, 300, 100, 50}},
        {"offset upwards is y up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {260, 355, 100, 50}},
        {"pivot moves the rect around its position", {0, 1}, {0, 1}, {0, 1}, {20, -10}, {100, 50}, {120, 310, 100, 50}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 310, 360, 180}},
        {"horizontal stretch at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 300, 400, 60}},
        {"vertical stretch with offset", {0.25f, 0}, {0.25f, 1}, {0.5f, 0.5f}, {5, 0}, {50, 0}, {180, 300, 50, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene ui;
        ui.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        // With y up, −300 from the top-left anchor is 300 pixels down the screen.
        GameObject* parent = ui.Add(ui.root, "P", {0, 1}, {0, 1}, {0, 1}, {100, -300}, {400, 200});
        GameObject* child = ui.Add(parent, "C", c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        ui.Layout({720, 1280});
        ExpectRect(parent->transform.screenRect, {100, 300, 400, 200});
        ExpectRect(child->transform.screenRect, c.expected);
    }
}

TEST(RectLayout, StretchFillsTheScaledCanvas) {
    UiScene ui;
    GameObject* full = ui.Full(ui.root, "Full");
    ui.Layout({1080, 1920});
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.5f);
    ExpectRect(full->transform.screenRect, {0, 0, 1080, 1920});
    GameObject* box = ui.Box(ui.root, "Box", {100, 100});
    ui.Layout({1080, 1920});
    // 100 units become 150 pixels, centred: (1080 − 150) / 2 = 465 and (1920 − 150) / 2 = 885.
    ExpectRect(box->transform.screenRect, {465, 885, 150, 150});
}

TEST(RectLayout, NestedScaleIsAboutEachPivot) {
    UiScene ui;
    ui.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    GameObject* panel = ui.Box(ui.root, "Panel", {200, 100});
    panel->transform.localScale = {2, 2, 1};
    // A child at the panel's top-left corner, pivot top-left, half scale.
    GameObject* child = ui.Add(panel, "Corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {40, 20});
    child->transform.localScale = {0.5f, 0.5f, 1};
    ui.Layout({720, 1280});
    // Doubled to 400×200 about its central pivot, so it stays centred: (720 − 400) / 2 = 160 and
    // (1280 − 200) / 2 = 540.
    ExpectRect(panel->transform.screenRect, {160, 540, 400, 200});
    // Offsets are in the panel's space (×2), the child's own size is ×2×0.5.
    ExpectRect(child->transform.screenRect, {180, 560, 40, 20});
    EXPECT_FLOAT_EQ(child->transform.lossyScale.x, 1.f);
    EXPECT_FLOAT_EQ(panel->transform.lossyScale.y, 2.f);
}

TEST(RectLayout, InactiveObjectsAreLeftAlone) {
    UiScene ui;
    GameObject* box = ui.Box(ui.root, "Box", {100, 100});
    // A recognisable leftover: layout skips the inactive object, so its screenRect keeps the old
    // value and may be out of date.
    box->transform.screenRect = {1, 2, 3, 4};
    box->SetActive(false);
    ui.Layout();
    ExpectRect(box->transform.screenRect, {1, 2, 3, 4});
}

struct ScalerCase {
    Vector2 screen;
    float match;
    float expected;
};

TEST(CanvasScalerTest, MatchWidthOrHeightBlendsLogarithmically) {
    // The width and height ratios are blended as logarithms. For 1440×640 they are 2 and 0.5,
    // whose logs of 1 and −1 average to 0, giving a factor of 1 where a plain mean would give
    // 1.25. For 360×1280 the logs −1 and 0 give 2^−0.5, about 0.7071.
    const ScalerCase cases[] = {
        {{720, 1280}, 0, 1},       {{720, 1280}, 1, 1},    {{1080, 1920}, 0.5f, 1.5f},       {{1440, 1280}, 0, 2},
        {{1440, 1280}, 1, 1},      {{1440, 640}, 0.5f, 1}, {{360, 1280}, 0.5f, 0.70710678f}, {{1080, 2400}, 0, 1.5f},
        {{1080, 2400}, 1, 1.875f},
    };
    for (const auto& c : cases) {
        CanvasScaler s;
        s.referenceResolution = {720, 1280};
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // In this mode the screen size plays no part, so even 100×100 returns the fixed factor.
    CanvasScaler constant;
    constant.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    constant.scaleFactor = 2;
    EXPECT_FLOAT_EQ(constant.ComputeScaleFactor({100, 100}), 2.f);
}

}  // namespace
}  // namespace Platform
