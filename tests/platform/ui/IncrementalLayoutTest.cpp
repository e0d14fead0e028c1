/*
 * Compares incremental layout with a whole layout of the same screen, then counts the work the
 * incremental one does. The first test builds two equal LayoutScreens, applies every change to
 * both and compares the two trees node by node. The second keeps one screen and reads the canvas's
 * statistics after each Layout. The mode is a static switch on LayoutTree shared by all screens,
 * so the first test sets it before each Layout call. Both tests install FakeText before they build
 * a screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Platform {
namespace {

using Testing::FakeText;
using Testing::UiScene;

// A screen with what the game's screens use: a chat list in a masked scroll view (a column
// of bubbles sized by their wrapped texts), a row of buttons, a grid, aspect fitters, a
// rotated badge and a bobbing hint.
struct LayoutScreen {
    UiScene ui;
    GameObject* phone;
    GameObject* viewport;
    GameObject* content;
    GameObject* row;
    GameObject* grid;
    GameObject* picture;
    GameObject* hint;
    ScrollRect* scroll;

    LayoutScreen() {
        phone = ui.Add(ui.root, "Phone", {0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        viewport = ui.Full(phone, "Viewport");
        viewport->transform.sizeDelta = {-20, -200};
        viewport->AddComponent<RectMask2D>();
        scroll = viewport->AddComponent<ScrollRect>();
        // Anchored along the viewport's top edge with the pivot at the top, so the list grows
        // downwards when the fitter raises its height.
        content = ui.Add(viewport, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto* column = content->AddComponent<VerticalLayoutGroup>();
        column->spacing = 12;
        column->padding = {8, 8, 10, 10};
        column->childControlHeight = true;
        column->childForceExpandHeight = false;
        // The column computes a preferred height from its bubbles and the fitter writes it to
        // sizeDelta, so a change in one text travels from bubble to column to content size.
        content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = content;
        scroll->horizontal = false;
        for (int i = 0; i < 12; ++i) AddBubble(i);
        scroll->SetVerticalNormalizedPosition(0);

        // The anchors span the phone's width, so -40 makes the row 40 units narrower than the
        // phone, while 90 is its height outright.
        row = ui.Add(phone, "Row", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 90});
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->spacing = 10;
        h->childControlWidth = true;
        h->childControlHeight = true;
        for (int i = 0; i < 3; ++i) {
            GameObject* b = row->AddChild("Button" + std::to_string(i));
            b->AddComponent<Image>();
            auto* e = b->AddComponent<LayoutElement>();
            e->preferredWidth = 80.f + 30.f * i;
            // Preferred widths are 80, 110 and 140; only the middle button has a flexible share,
            // as -1 stands for none.
            e->flexibleWidth = i == 1 ? 1.f : -1.f;
        }

        grid = ui.Add(ui.root, "Grid", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 200});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->cellSize = {60, 40};
        g->spacing = {5, 5};
        for (int i = 0; i < 7; ++i) grid->AddChild("Cell" + std::to_string(i))->AddComponent<Image>();

        picture = ui.Box(ui.root, "Picture", {300, 300});
        auto* a = picture->AddComponent<AspectRatioFitter>();
        a->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
        a->aspectRatio = 0.75f;
        GameObject* badge = ui.Box(picture, "Badge", {40, 40});
        // The tilt makes the badge's bounds larger than its plain rectangle, until a later change
        // sets the angle back to 0.
        badge->transform.localRotation = 15;

        hint = ui.Add(ui.root, "Hint", {1, 0}, {1, 0}, {1, 0}, {-20, 162}, {48, 48});
        hint->AddComponent<Image>();
    }

    // Appends one bubble with a single Text child. The constructor calls it for 0 to 11, and a
    // later change calls it with 12 to grow a list that has already been laid out.
    void AddBubble(int i) {
        GameObject* bubble = content->AddChild("Bubble" + std::to_string(i));
        bubble->AddComponent<Image>();
        auto* v = bubble->AddComponent<VerticalLayoutGroup>();
        v->padding = {16, 16, 12, 12};
        v->childControlHeight = true;
        v->childControlWidth = true;
        GameObject* t = bubble->AddChild("Text");
        auto* text = t->AddComponent<Text>();
        // The tail has i * 7 % 40 letters, so lengths jump about: 35 for bubble 5, 2 for bubble 6.
        text->text = "Message " + std::to_string(i) + std::string(static_cast<size_t>(i * 7 % 40), 'x');
        text->fontSize = 28;
    }

    // Looks up by sibling index, not by the number in the name: once a bubble has been copied in,
    // destroyed or moved, the same index may reach a different one.
    GameObject* Bubble(int i) const { return content->GetChild(static_cast<size_t>(i)); }
    // Relies on AddBubble making the Text object the bubble's first child.
    Text* BubbleText(int i) const { return Bubble(i)->GetChild(0)->GetComponent<Text>(); }
};

// Walks both trees in step and compares with exact equality, not a tolerance, so even a rounding
// difference between the two modes fails. The path of the node in the first tree goes into the
// message.
void ExpectSameLayout(const GameObject& a, const GameObject& b, const std::string& what) {
    const RectTransform& x = a.transform;
    const RectTransform& y = b.transform;
    const std::string where = what + " at " + a.Path();
    EXPECT_EQ(x.screenRect, y.screenRect) << where;
    EXPECT_EQ(x.subtreeRect, y.subtreeRect) << where;
    EXPECT_EQ(x.subtreeKnown, y.subtreeKnown) << where;
    EXPECT_EQ(x.lossyScale, y.lossyScale) << where;
    EXPECT_EQ(x.anchorMin, y.anchorMin) << where;
    EXPECT_EQ(x.anchorMax, y.anchorMax) << where;
    EXPECT_EQ(x.anchoredPosition, y.anchoredPosition) << where;
    EXPECT_EQ(x.sizeDelta, y.sizeDelta) << where;
    // ASSERT leaves only this call, which keeps the loop below from indexing past the shorter
    // child list; the caller goes on with its next sibling.
    ASSERT_EQ(a.childCount(), b.childCount()) << where;
    for (size_t i = 0; i < a.childCount(); ++i) ExpectSameLayout(*a.GetChild(i), *b.GetChild(i), what);
}

// One step of the comparison: a label for failure messages and a function that is run once on each
// of the two screens, so it must have the same effect both times.
struct LayoutChange {
    const char* what;
    std::function<void(LayoutScreen&)> apply;
};

// The same changes, one after another, to a screen laid out incrementally and to one laid
// out whole every time: every rectangle, bound and written transform stays bit for bit the
// same, in the frame of the change and in the one after it.
TEST(IncrementalLayout, GivesWhatAWholeLayoutGives) {
    FakeText fake;
    fake.Install();
    LayoutScreen inc, whole;
    // Lays out both screens at one size. The switch is static, so it has to be flipped before each
    // call; the incremental screen comes last, which leaves the switch on when the test ends.
    auto layOut = [&](Vector2 screen) {
        LayoutTree::SetIncremental(false);
        whole.ui.Layout(screen);
        LayoutTree::SetIncremental(true);
        inc.ui.Layout(screen);
    };
    Vector2 screen{720, 1280};
    // The steps add up, so their order matters: bubble 6 must be hidden before it is shown again,
    // and the copy inserted at index 4 shifts the bubbles after it for all later steps.
    const LayoutChange changes[] = {
        {"nothing", [](LayoutScreen&) {}},
        {"a longer text", [](LayoutScreen& s) { s.BubbleText(3)->text += " and a much longer tail that wraps"; }},
        {"a bigger font", [](LayoutScreen& s) { s.BubbleText(5)->fontSize = 40; }},
        {"the hint bobs", [](LayoutScreen& s) { s.hint->transform.anchoredPosition.y = 170; }},
        {"a new bubble", [](LayoutScreen& s) { s.AddBubble(12); }},
        {"a copied bubble", [](LayoutScreen& s) { GameObject::Instantiate(*s.Bubble(1), s.content, 4); }},
        {"a bubble destroyed", [](LayoutScreen& s) { GameObject::Destroy(s.Bubble(2)); }},
        {"a bubble hidden", [](LayoutScreen& s) { s.Bubble(6)->SetActive(false); }},
        {"and shown again", [](LayoutScreen& s) { s.Bubble(6)->SetActive(true); }},
        {"bubbles reordered", [](LayoutScreen& s) { s.Bubble(0)->SetSiblingIndex(5); }},
        {"column spacing", [](LayoutScreen& s) { s.content->GetComponent<VerticalLayoutGroup>()->spacing = 20; }},
        {"bubble padding", [](LayoutScreen& s) { s.Bubble(4)->GetComponent<VerticalLayoutGroup>()->padding.top = 30; }},
        {"scrolled by position", [](LayoutScreen& s) { s.scroll->SetVerticalNormalizedPosition(0.4f); }},
        {"dragged past the end", [](LayoutScreen& s) { s.content->transform.anchoredPosition.y += 5000; }},
        {"dragged a little", [](LayoutScreen& s) { s.content->transform.anchoredPosition.y -= 30; }},
        {"a button wants more room",
         [](LayoutScreen& s) { s.row->GetChild(0)->GetComponent<LayoutElement>()->preferredWidth = 150; }},
        {"a button leaves the row",
         [](LayoutScreen& s) { s.row->GetChild(2)->GetComponent<LayoutElement>()->ignoreLayout = true; }},
        {"a layout element added",
         [](LayoutScreen& s) { s.Bubble(1)->AddComponent<LayoutElement>()->minHeight = 200; }},
        {"the fitter switched off",
         [](LayoutScreen& s) { s.content->GetComponent<ContentSizeFitter>()->SetEnabled(false); }},
        {"and on again", [](LayoutScreen& s) { s.content->GetComponent<ContentSizeFitter>()->SetEnabled(true); }},
        {"the phone scaled",
         [](LayoutScreen& s) {
             s.phone->transform.localScale = {0.7f, 0.7f, 1};
         }},
        {"the phone slides",
         [](LayoutScreen& s) {
             s.phone->transform.anchoredPosition = {0, -300};
         }},
        {"the phone resized",
         [](LayoutScreen& s) {
             // With anchorMin at 0.1 the phone's share of its parent goes from 0.8 by 0.8 to 0.85
             // by 0.7, so its size changes and everything stretched inside it has to follow.
             s.phone->transform.anchorMax = {0.95f, 0.8f};
         }},
        {"grid cells",
         [](LayoutScreen& s) {
             s.grid->GetComponent<GridLayoutGroup>()->cellSize = {70, 30};
         }},
        {"a grid cell added", [](LayoutScreen& s) { s.grid->AddChild("Cell7")->AddComponent<Image>(); }},
        {"aspect ratio", [](LayoutScreen& s) { s.picture->GetComponent<AspectRatioFitter>()->aspectRatio = 1.6f; }},
        {"aspect mode",
         [](LayoutScreen& s) {
             s.picture->GetComponent<AspectRatioFitter>()->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
         }},
        {"the badge turns", [](LayoutScreen& s) { s.picture->GetChild(0)->transform.localRotation = 0; }},
        {"the screen turns",
         [&screen](LayoutScreen&) {
             // Ignores the screen it is given and sets the local size that the next layOut calls
             // use. It runs twice per step, with the same result.
             screen = {1280, 720};
         }},
        {"text and a move in one frame",
         [](LayoutScreen& s) {
             // Mixes a change of content with two plain moves, one of them on an ancestor of the
             // changed text, so both kinds of update have to combine in one pass.
             s.BubbleText(7)->text = "short";
             s.phone->transform.anchoredPosition = {10, -200};
             s.hint->transform.anchoredPosition.y = 182;
         }},
    };
    layOut(screen);
    ExpectSameLayout(*inc.ui.root, *whole.ui.root, "first layout");
    for (const LayoutChange& c : changes) {
        c.apply(inc);
        c.apply(whole);
        layOut(screen);
        ExpectSameLayout(*inc.ui.root, *whole.ui.root, c.what);
        // Nothing is applied between the two layouts, so a value that settles a frame late in only
        // one of the modes shows up here.
        layOut(screen);
        ExpectSameLayout(*inc.ui.root, *whole.ui.root, std::string(c.what) + ", next frame");
        EXPECT_EQ(inc.scroll->verticalNormalizedPosition(), whole.scroll->verticalNormalizedPosition()) << c.what;
        // Comes after both comparisons, so the two frames above are compared while a destroyed
        // bubble is still waiting to be flushed.
        inc.ui.scene.FlushDestroyed();
        whole.ui.scene.FlushDestroyed();
    }
}

// A frame where nothing changed lays out nothing; a moved object is only placed; a changed
// bubble lays out its list, not the screen.
TEST(IncrementalLayout, DoesOnlyTheWorkAChangeNeeds) {
    FakeText fake;
    fake.Install();
    LayoutScreen s;
    s.ui.Layout();
    // A reference to the canvas's own counters: each check below sees the numbers of the latest
    // Layout call, not of this one.
    const auto& stats = s.ui.canvas->lastLayoutStats();
    EXPECT_TRUE(stats.full);
    for (int frame = 0; frame < 3; ++frame) s.ui.Layout();
    EXPECT_EQ(stats.nodesLaidOut, 0);
    EXPECT_EQ(stats.nodesPlaced, 0);

    s.hint->transform.anchoredPosition.y = 170;
    s.ui.Layout();
    EXPECT_EQ(stats.nodesLaidOut, 0);
    // The hint has no children, so moving it places exactly one node and measures none.
    EXPECT_EQ(stats.nodesPlaced, 1);

    s.BubbleText(3)->text = "changed";
    s.ui.Layout();
    EXPECT_FALSE(stats.full);
    EXPECT_GT(stats.nodesLaidOut, 0);
    // With 12 bubbles the bound is 12 * 2 + 4 = 28: two nodes for each bubble, itself and its
    // text, and a margin of four for what surrounds them.
    EXPECT_LT(stats.nodesLaidOut, static_cast<int>(s.content->childCount()) * 2 + 4);
    for (int frame = 0; frame < 3; ++frame) s.ui.Layout();
    EXPECT_EQ(stats.nodesLaidOut, 0);
    EXPECT_EQ(stats.nodesPlaced, 0);

    // A different screen size affects the whole tree, so a full layout is expected again.
    s.ui.Layout({1080, 2400});
    EXPECT_TRUE(stats.full);
}

}  // namespace
}  // namespace Platform
