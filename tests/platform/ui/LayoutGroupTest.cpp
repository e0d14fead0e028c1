/*
 * Pins down the rectangles that the row, column and grid groups and the two fitters produce. Each
 * test builds a small UiScene, runs Layout and compares the results with worked-out numbers. The
 * row, grid and aspect tests use ConstantPixelSize, so that one layout unit is one screen pixel;
 * the column and label tests keep the scene's own scaler. Tests with text install FakeText first,
 * whose letters come out half the font size wide, which makes line breaks and heights predictable.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Platform {
namespace {

using Testing::FakeText;
using Testing::UiScene;

// Rectangle relative to the parent's top-left corner, in screen pixels.
Rect Local(const GameObject* g) {
    // Both rectangles are in screen space, so the result includes any canvas scale. The object
    // must have a parent.
    const Rect& p = g->parent()->transform.screenRect;
    const Rect& r = g->transform.screenRect;
    return {r.x - p.x, r.y - p.y, r.width, r.height};
}

// Compares within 0.01, because shares such as 190 / 3 have no exact float value.
void ExpectGroupRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01);
    EXPECT_NEAR(r.y, want.y, 0.01);
    EXPECT_NEAR(r.width, want.width, 0.01);
    EXPECT_NEAR(r.height, want.height, 0.01);
}

// One row setup with the rectangles its three children should get, relative to the row. The four
// flags are given in the order width, height, width, height.
struct RowCase {
    const char* what;
    TextAnchor alignment;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    float middleFlexible;  // LayoutElement.flexibleWidth of the middle child, -1 none
    Rect expected[3];
};

TEST(HorizontalLayoutGroupTest, PaddingSpacingAlignmentAndExpansion) {
    // The spare width in the 400 wide row: 400 less 20 of padding, 150 of children and 40 of
    // spacing leaves 190, or 63.33 for each of three children.
    const float third = 190.f / 3.f;
    // In the centred case half of the spare 190 goes to the left: 10 + 95 = 105 across, and 5 +
    // (90 - 30) / 2 = 35 down. Expansion without control widens the cells, but the children stay
    // 50 wide at the left of each; with control they fill the cell, and the full 90 of height as
    // well.
    const RowCase cases[] = {
        {"upper left, children keep their size",
         TextAnchor::UpperLeft,
         false,
         false,
         false,
         false,
         -1,
         {{10, 5, 50, 30}, {80, 5, 50, 30}, {150, 5, 50, 30}}},
        {"middle center",
         TextAnchor::MiddleCenter,
         false,
         false,
         false,
         false,
         -1,
         {{105, 35, 50, 30}, {175, 35, 50, 30}, {245, 35, 50, 30}}},
        {"force expand spreads the cells, sizes kept",
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         false,
         -1,
         {{10, 5, 50, 30}, {10 + 50 + third + 20, 5, 50, 30}, {10 + 2 * (50 + third + 20), 5, 50, 30}}},
        {"controlled and expanded",
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         -1,
         {{10, 5, 50 + third, 90}, {80 + third, 5, 50 + third, 90}, {150 + 2 * third, 5, 50 + third, 90}}},
        {"only the flexible child grows",
         TextAnchor::UpperLeft,
         true,
         false,
         false,
         false,
         1,
         {{10, 5, 50, 30}, {80, 5, 240, 30}, {340, 5, 50, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene ui;
        ui.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        GameObject* row = ui.Box(ui.root, "Row", {400, 100});
        auto* g = row->AddComponent<HorizontalLayoutGroup>();
        g->padding = {10, 10, 5, 5};
        g->spacing = 20;
        g->childAlignment = c.alignment;
        g->childControlWidth = c.controlWidth;
        g->childControlHeight = c.controlHeight;
        g->childForceExpandWidth = c.expandWidth;
        g->childForceExpandHeight = c.expandHeight;
        GameObject* kids[3];
        for (int i = 0; i < 3; ++i) {
            kids[i] = ui.Box(row, std::string("C").append(std::to_string(i)), {50, 30});
            auto* e = kids[i]->AddComponent<LayoutElement>();
            // The preferred size equals the box's own size, so cases with and without child
            // control start from the same 50 by 30.
            e->preferredWidth = 50;
            e->preferredHeight = 30;
            // With a share of 1 against none for the others, the middle child takes all the spare
            // width: 50 + 190 = 240, which pushes the last child to 80 + 240 + 20 = 340.
            if (i == 1) e->flexibleWidth = c.middleFlexible;
        }
        ui.Layout();
        for (int i = 0; i < 3; ++i) ExpectGroupRect(Local(kids[i]), c.expected[i]);
    }
}

TEST(HorizontalLayoutGroupTest, IgnoredAndInactiveChildrenTakeNoSlot) {
    UiScene ui;
    ui.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    GameObject* row = ui.Box(ui.root, "Row", {400, 100});
    auto* g = row->AddComponent<HorizontalLayoutGroup>();
    // Without expansion the children are packed from the left, so a wrongly counted child would
    // show as a shift of B.
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    GameObject* a = ui.Box(row, "A", {50, 30});
    GameObject* hidden = ui.Box(row, "Hidden", {50, 30});
    hidden->SetActive(false);
    GameObject* badge = ui.Box(row, "Badge", {20, 20});
    badge->AddComponent<LayoutElement>()->ignoreLayout = true;
    GameObject* b = ui.Box(row, "B", {50, 30});
    ui.Layout();
    ExpectGroupRect(Local(a), {0, 0, 50, 30});
    // B follows A directly at 50; a slot for the hidden child would have moved it to 100.
    ExpectGroupRect(Local(b), {50, 0, 50, 30});
    // The badge is centred by its own anchors: (400 - 20) / 2 = 190 across and (100 - 20) / 2 = 40
    // down.
    ExpectGroupRect(Local(badge), {190, 40, 20, 20});  // stays where its own rect puts it
}

// A chat-like column: wrapped texts stacked, the column as tall as its content.
void BuildColumn(UiScene& ui, GameObject*& column, GameObject*& first, GameObject*& second) {
    // The height starts at 0 and is written by the fitter during Layout. Anchors and pivot at the
    // top left keep that corner in place while the column grows.
    column = ui.Add(ui.root, "Column", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 0});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 10, 10};
    v->spacing = 5;
    // Width control gives the texts the column's inner width, 300 - 20 = 280, and that is the
    // width they wrap at; their heights follow from it.
    v->childControlWidth = v->childControlHeight = true;
    v->childForceExpandWidth = true;
    v->childForceExpandHeight = false;
    column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    first = column->AddChild("First");
    auto* t1 = first->AddComponent<Text>();
    t1->fontSize = 20;
    t1->text = std::string(10, 'a');
    second = column->AddChild("Second");
    auto* t2 = second->AddComponent<Text>();
    t2->fontSize = 20;
    t2->text = std::string(60, 'b');  // 28 per line at 280 wide: 3 lines
}

TEST(VerticalLayoutGroupTest, ContentSizeFitterTakesWrappedTextHeights) {
    for (float screenScale : {1.f, 1.5f}) {
        SCOPED_TRACE(screenScale);
        FakeText fake;
        fake.Install();
        UiScene ui;
        GameObject *column, *first, *second;
        BuildColumn(ui, column, first, second);
        // 720 by 1280 gives a canvas scale of 1, and 1.5 times that size gives 1.5.
        ui.Layout({720 * screenScale, 1280 * screenScale});
        // The sum is top padding, first text, spacing, second text and bottom padding, 105 in all.
        // It is the same at both scales because sizeDelta is in layout units, while the rectangles
        // below are in screen pixels.
        EXPECT_NEAR(column->transform.sizeDelta.y, 10 + 20 + 5 + 60 + 10, 0.01);
        ExpectGroupRect(Local(first), {10 * screenScale, 10 * screenScale, 280 * screenScale, 20 * screenScale});
        ExpectGroupRect(Local(second), {10 * screenScale, 35 * screenScale, 280 * screenScale, 60 * screenScale});
        EXPECT_NEAR(second->GetComponent<Text>()->preferredHeight(), 60, 0.01);
    }
}

TEST(VerticalLayoutGroupTest, TextChangeResizesOnNextLayout) {
    FakeText fake;
    fake.Install();
    UiScene ui;
    GameObject *column, *first, *second;
    BuildColumn(ui, column, first, second);
    ui.Layout();
    second->GetComponent<Text>()->text = "short";
    ui.Layout();
    // "short" fits on one line, so the second text drops from 60 to 20 and the column from 105 to
    // 65, without any call to mark the text as changed.
    EXPECT_NEAR(column->transform.sizeDelta.y, 10 + 20 + 5 + 20 + 10, 0.01);
}

TEST(ContentSizeFitterTest, PreferredWidthOfUnwrappedText) {
    FakeText fake;
    fake.Install();
    UiScene ui;
    GameObject* label = ui.Box(ui.root, "Label", {10, 10});
    auto* t = label->AddComponent<Text>();
    t->fontSize = 40;
    t->text = "Héllo";  // five UTF-16 units
    auto* f = label->AddComponent<ContentSizeFitter>();
    f->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui.Layout();
    // Five letters at half of font size 40 make 100. Counting UTF-8 bytes would give 120, since
    // the accented letter takes two.
    EXPECT_NEAR(label->transform.sizeDelta.x, 100, 0.01);
    EXPECT_NEAR(label->transform.sizeDelta.y, 40, 0.01);
    f->horizontalFit = ContentSizeFitter::FitMode::MinSize;
    ui.Layout();
    // The text reports no minimum width, so MinSize shrinks the label to 0 instead of leaving the
    // 100 from before.
    EXPECT_NEAR(label->transform.sizeDelta.x, 0, 0.01);
}

TEST(GridLayoutGroupTest, FixedColumnsFillRowsAndFitTheirHeight) {
    UiScene ui;
    ui.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    GameObject* grid = ui.Add(ui.root, "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 0});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    grid->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = ui.Box(grid, "Cell" + std::to_string(i), {1, 1});
    ui.Layout();
    // Five cells in three columns need two rows: 2 * 50 + 10 = 110.
    EXPECT_NEAR(grid->transform.sizeDelta.y, 110, 0.01);
    const Rect expected[5] = {
        {0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 60, 100, 50}, {110, 60, 100, 50}};
    for (int i = 0; i < 5; ++i) ExpectGroupRect(Local(cells[i]), expected[i]);

    // Flexible: as many columns as fit; centred as a block.
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    g->childAlignment = TextAnchor::UpperCenter;
    // Two columns take 210 and three would take 320, so 250 holds two. The spare 40 is halved,
    // which starts the block at 20; the lone fifth cell lines up with the first column and is not
    // centred by itself.
    grid->transform.sizeDelta.x = 250;
    ui.Layout();
    EXPECT_NEAR(grid->transform.sizeDelta.y, 170, 0.01);  // two per row, three rows
    ExpectGroupRect(Local(cells[0]), {20, 0, 100, 50});
    ExpectGroupRect(Local(cells[3]), {130, 60, 100, 50});
    ExpectGroupRect(Local(cells[4]), {20, 120, 100, 50});
}

// One fitter mode with the size the picture starts from and the rectangle it should end with. The
// ratio is width divided by height.
struct AspectCase {
    const char* what;
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Vector2 size;   // sizeDelta before fitting
    Rect expected;  // relative to the 400×200 parent
};

TEST(AspectRatioFitterTest, EachMode) {
    using M = AspectRatioFitter::AspectMode;
    // The picture stays centred in each case. A width of 100 at ratio 2 gives height 50 and y (200
    // - 50) / 2 = 75. Fitting ratio 4 inside 400 by 200 is limited by the width, giving 400 by
    // 100; enveloping is limited by the height, giving 800 by 200, which sticks out 200 on either
    // side, hence x = -200.
    const AspectCase cases[] = {
        {"none", M::None, 2, {100, 10}, {150, 95, 100, 10}},
        {"width controls height", M::WidthControlsHeight, 2, {100, 10}, {150, 75, 100, 50}},
        {"height controls width", M::HeightControlsWidth, 0.5f, {10, 80}, {180, 60, 40, 80}},
        {"fit in parent, square", M::FitInParent, 1, {10, 10}, {100, 0, 200, 200}},
        {"fit in parent, wide", M::FitInParent, 4, {10, 10}, {0, 50, 400, 100}},
        {"envelope parent, square", M::EnvelopeParent, 1, {10, 10}, {0, -100, 400, 400}},
        {"envelope parent, wide", M::EnvelopeParent, 4, {10, 10}, {-200, 0, 800, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene ui;
        ui.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        GameObject* parent = ui.Box(ui.root, "Parent", {400, 200});
        GameObject* pic = ui.Box(parent, "Picture", c.size);
        auto* f = pic->AddComponent<AspectRatioFitter>();
        f->aspectMode = c.mode;
        f->aspectRatio = c.ratio;
        ui.Layout();
        ExpectGroupRect(Local(pic), c.expected);
    }
}

}  // namespace
}  // namespace Platform
