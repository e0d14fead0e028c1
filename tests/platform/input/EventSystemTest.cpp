/*
 * Drives the UI with simulated taps, drags, wheel turns and keys, and checks which object reacts.
 * A pointer position is resolved by a raycast to the topmost object, and the event then goes to
 * the handler on it or on an ancestor. Raycasts work on laid-out rectangles, so each test builds
 * its objects, calls Layout, and only then sends events. Most tests call the EventSystem directly;
 * a few go through Input, which is static and therefore reset around each use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/ClickHandler.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiTestSupport.h"

namespace Platform {
namespace {

using Testing::UiScene;

// Base for all the tests here: one scene with a canvas and one event system, both new for each
// test.
struct EventSystemFixture : ::testing::Test {
    UiScene ui;
    EventSystem events;

    // With a constant pixel size, sizes in the tests are also screen pixels, so tap positions can
    // be worked out by hand.
    EventSystemFixture() { ui.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize; }

    // Builds a button that appends its name to the log when clicked. The Image is what raycasts
    // hit. The log is captured by reference, so it must outlive every click.
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 size, std::vector<std::string>& log) {
        GameObject* g = ui.Box(parent, name, size);
        g->AddComponent<Image>();
        auto* b = g->AddComponent<Button>();
        b->onClick.AddListener([&log, name] { log.push_back(name); });
        return b;
    }
};

// The middle of a 720 x 1280 screen, where the buttons built by MakeButton are hit.
constexpr Vector2 kCentre{360, 640};

// The raycast finds the label, since it lies over the button, but the label handles no clicks, so
// the tap goes up to the Button on its parent.
TEST_F(EventSystemFixture, ButtonClicksOnTapAndTextInsideStillClicksIt) {
    std::vector<std::string> log;
    Button* b = MakeButton(ui.root, "Play", {200, 80}, log);
    GameObject* label = ui.Full(b->gameObject(), "Label");
    label->AddComponent<Text>()->text = "Play";
    ui.Layout();
    EXPECT_EQ(events.RaycastTop(kCentre), label);
    events.Tap(kCentre);
    events.Tap({10, 10});  // nothing there
    EXPECT_EQ(log, std::vector<std::string>{"Play"});
}

// A click needs press and release on the same target. Releasing elsewhere still ends the press and
// restores the normal tint.
TEST_F(EventSystemFixture, PressTintsTheTargetAndReleaseElsewhereDoesNotClick) {
    std::vector<std::string> log;
    Button* b = MakeButton(ui.root, "Play", {200, 80}, log);
    ui.Layout();
    auto* img = b->gameObject()->GetComponent<Image>();
    events.PointerDown(kCentre);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(img->tint, b->colors.pressedColor);
    events.PointerUp({10, 10});
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(img->tint, b->colors.normalColor);
    EXPECT_TRUE(log.empty());
}

// Two buttons of the same size share one spot, and the later sibling takes the tap. The same rule
// puts the blocker, added last, above both.
TEST_F(EventSystemFixture, LastSiblingIsOnTopAndFullScreenBlockerSwallowsTaps) {
    std::vector<std::string> log;
    MakeButton(ui.root, "Under", {200, 80}, log);
    MakeButton(ui.root, "Over", {200, 80}, log);
    ui.Layout();
    events.Tap(kCentre);
    EXPECT_EQ(log, std::vector<std::string>{"Over"});

    GameObject* blocker = ui.Full(ui.root, "UIBlockerForScreenTransitions");
    // Fully transparent, yet it still catches taps: hits depend on raycastTarget and not on
    // colour.
    blocker->AddComponent<Image>()->color = Color::Clear();
    events.Tap(kCentre);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(events.RaycastTop(kCentre), blocker);

    // Inactive objects are not hit, so "Over" gets the tap again and the log grows from 1 to 2.
    blocker->SetActive(false);
    events.Tap(kCentre);
    EXPECT_EQ(log.size(), 2u);

    // A blocker without raycastTarget lets taps through.
    blocker->SetActive(true);
    blocker->GetComponent<Image>()->raycastTarget = false;
    events.Tap(kCentre);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventSystemFixture, HigherCanvasIsHitFirst) {
    std::vector<std::string> log;
    MakeButton(ui.root, "Screen", {200, 80}, log);
    GameObject* popupRoot = ui.scene.CreateRoot("Popups");
    auto* popupCanvas = popupRoot->AddComponent<Canvas>();
    GameObject* popupButton = ui.Box(popupRoot, "Ok", {100, 40});
    popupButton->AddComponent<Image>();
    popupButton->AddComponent<Button>()->onClick.AddListener([&] { log.push_back("Ok"); });
    ui.Layout();
    // The popup canvas is a root of its own and is laid out separately, at the size that puts its
    // middle on kCentre.
    popupCanvas->Layout({720, 1280});
    // Created after the screen canvas with the same order: on top.
    events.Tap(kCentre);
    EXPECT_EQ(log.back(), "Ok");
    // The new order takes effect on the next tap, without another layout. At -1 the popup falls
    // behind the screen canvas.
    popupCanvas->sortingOrder = -1;
    events.Tap(kCentre);
    EXPECT_EQ(log.back(), "Screen");
}

// Separates two switches of a group. interactable decides whether controls react, and
// blocksRaycasts decides whether they are hit at all.
TEST_F(EventSystemFixture, CanvasGroupBlocksRaycastsAndInteractable) {
    std::vector<std::string> log;
    MakeButton(ui.root, "Back", {200, 80}, log);
    GameObject* panel = ui.Full(ui.root, "Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* front = MakeButton(panel, "Front", {200, 80}, log);
    ui.Layout();

    events.Tap(kCentre);
    EXPECT_EQ(log.back(), "Front");

    // Not interactable: the button ignores the tap but still catches it.
    group->interactable = false;
    events.Tap(kCentre);
    // Still one entry: "Front" did not react, and "Back" did not receive the tap either.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(front->IsInteractable());

    // Not blocking: the tap goes through to what is below.
    group->interactable = true;
    group->blocksRaycasts = false;
    events.Tap(kCentre);
    EXPECT_EQ(log.back(), "Back");

    // A nested group that ignores its parents blocks again.
    auto* inner = front->gameObject()->AddComponent<CanvasGroup>();
    // Cuts the button off from the panel's group, whose blocksRaycasts is still false. The inner
    // group's own settings apply instead, so the button is hit again.
    inner->ignoreParentGroups = true;
    events.Tap(kCentre);
    EXPECT_EQ(log.back(), "Front");
}

// The card sits inside the area, and both handle clicks. A tap on the card stops at the card's
// handler, while one at (10, 10) misses the card and reaches the area. Each counter therefore ends
// at 1.
TEST_F(EventSystemFixture, ClickGoesToNearestHandlerOnly) {
    int outer = 0, inner = 0;
    GameObject* area = ui.Full(ui.root, "TapArea");
    area->AddComponent<Image>();
    area->AddComponent<ClickHandler>()->onClick = [&](const PointerEventData&) { ++outer; };
    GameObject* card = ui.Box(area, "Card", {100, 100});
    card->AddComponent<Image>();
    card->AddComponent<ClickHandler>()->onClick = [&](const PointerEventData& e) {
        ++inner;
        // This check runs only if the handler is called; the inner count below makes sure that it
        // was.
        EXPECT_EQ(e.position, kCentre);
    };
    ui.Layout();
    events.Tap(kCentre);
    events.Tap({10, 10});
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

// A 300 px high view over content of ten rows, 100 px each. The content can travel 1000 - 300 =
// 700 px, the limit that the tests below keep returning to.
struct ScrollFixture : EventSystemFixture {
    GameObject* view;
    GameObject* content;
    ScrollRect* scroll;
    std::vector<std::string> log;
    Button* rows[10];

    ScrollFixture() {
        view = ui.Box(ui.root, "Scroll", {300, 300});  // screen (210, 490)-(510, 790)
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        // The anchors and the pivot hold the content at the view's top edge, so anchoredPosition.y
        // is 0 at rest and grows as the content moves up.
        content = ui.Add(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            // Each row starts 100 px below the one before. At rest, row i covers screen y from 490
            // + 100i to 590 + 100i, so Row0 spans 490 to 590.
            GameObject* row =
                ui.Add(content, "Row" + std::to_string(i), {0, 1}, {1, 1}, {0.5f, 1}, {0, -100.f * i}, {0, 100});
            row->AddComponent<Image>();
            rows[i] = row->AddComponent<Button>();
            // Captures i by value, because the loop variable is gone when the click comes.
            rows[i]->onClick.AddListener([this, i] { log.push_back("Row" + std::to_string(i)); });
        }
        ui.Layout();
    }
};

// Masked content is neither drawn nor hit outside the view. The point (360, 840) falls on Row3 by
// its rectangle alone, yet the raycast returns null there.
TEST_F(ScrollFixture, ContentOutsideTheViewportCannotBeHit) {
    // Row 3 lies at y 790..890, just below the viewport.
    EXPECT_EQ(events.RaycastTop({360, 840}), nullptr);
    events.Tap({360, 840});
    EXPECT_TRUE(log.empty());
    events.Tap({360, 500});
    EXPECT_EQ(log, std::vector<std::string>{"Row0"});
}

// Row2 is under the finger at both ends: 700 - 490 = 210 px into the content at the press, and 500
// - 490 + 200 = 210 after the move. The log stays empty all the same, because a press that turned
// into a drag is not a click.
TEST_F(ScrollFixture, DragScrollsClampsAndDoesNotClick) {
    events.PointerDown({360, 700});
    events.PointerMove({360, 650});
    events.PointerMove({360, 500});  // 200 px up: content moves up 200
    events.PointerUp({360, 500});
    EXPECT_TRUE(log.empty());
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 200, 0.01);
    // 1 is the top and 0 the bottom, so 200 of 700 px scrolled gives about 0.714.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.f / 700.f, 1e-4);
    events.Tap({360, 500});
    EXPECT_EQ(log, std::vector<std::string>{"Row2"});

    // Dragging past the end stops at the last row.
    events.PointerDown({360, 780});
    // 780 px more would put the content at 980, which is clamped to 700.
    events.PointerMove({360, 0});
    events.PointerUp({360, 0});
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 700, 0.01);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

// Position 0 shows the bottom: 1000 - 300 = 700 at first, and 1500 - 300 = 1200 after the content
// has grown. Position 1 brings it back to 0.
TEST_F(ScrollFixture, NormalizedPositionMovesContent) {
    scroll->SetVerticalNormalizedPosition(0);  // bottom
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 700, 0.01);
    // Content grows before the next layout: the bottom is still shown afterwards.
    content->transform.sizeDelta.y = 1500;
    scroll->SetVerticalNormalizedPosition(0);
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 1200, 0.01);
    scroll->SetVerticalNormalizedPosition(1);
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 0, 0.01);
}

TEST_F(ScrollFixture, WheelScrollsTheViewUnderThePointerAndClamps) {
    Input::Reset();
    Input::FeedScroll({360, 640}, {0, -2});  // towards the player: later rows come up
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, -2}));
    ui.Layout();
    // The sign flips between wheel and content: a turn of -2 moves the content up by twice the
    // sensitivity.
    EXPECT_NEAR(content->transform.anchoredPosition.y, 2 * scroll->scrollSensitivity, 0.01);
    Input::FeedScroll({360, 640}, {0, -100});
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 700, 0.01);
    Input::FeedScroll({360, 640}, {0, 3});
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 700 - 3 * scroll->scrollSensitivity, 0.01);
    // Outside the view the wheel moves nothing; a new frame forgets the turn.
    Input::FeedScroll({10, 10}, {0, 5});
    ui.Layout();
    EXPECT_NEAR(content->transform.anchoredPosition.y, 700 - 3 * scroll->scrollSensitivity, 0.01);
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));

    // A view that scrolls only sideways takes the wheel as sideways.
    scroll->horizontal = true;
    scroll->vertical = false;
    content->transform.sizeDelta.x = 600;  // 300 wider than the view
    ui.Layout();
    Input::FeedScroll({360, 640}, {0, -1});
    ui.Layout();
    // The vertical turn of -1 is applied to x with its sign kept, so the content moves left and
    // shows what lies to the right.
    EXPECT_NEAR(content->transform.anchoredPosition.x, -scroll->scrollSensitivity, 0.01);
    // Input is static, so its state would otherwise carry over into later tests.
    Input::Reset();
}

TEST_F(EventSystemFixture, ToggleGroupKeepsOneOn) {
    GameObject* groupObj = ui.Full(ui.root, "Languages");
    auto* group = groupObj->AddComponent<ToggleGroup>();
    Toggle* t[2];
    std::vector<std::string> changes;
    for (int i = 0; i < 2; ++i) {
        // The toggles sit 100 px left and right of the centre. The second one spans x from 420 to
        // 500, so a tap at (460, 640) hits its middle.
        GameObject* g = ui.Add(groupObj, "T" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {i == 0 ? -100.f : 100.f, 0}, {80, 80});
        g->AddComponent<Image>();
        GameObject* check = ui.Full(g, "Checkmark");
        auto* mark = check->AddComponent<Image>();
        // The checkmark covers the toggle but takes no hits, so taps land on the toggle's own
        // image.
        mark->raycastTarget = false;
        t[i] = g->AddComponent<Toggle>();
        t[i]->graphic = mark;
        t[i]->SetGroup(group);
        t[i]->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    t[0]->SetIsOn(true);
    ui.Layout();
    events.Tap({460, 640});
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->isOn());
    // The toggle shows its value by enabling or disabling its graphic, not by changing the active
    // state of the object.
    EXPECT_FALSE(t[0]->graphic->enabled());
    EXPECT_TRUE(t[1]->graphic->enabled());
    events.Tap({460, 640});  // the one on stays on
    EXPECT_TRUE(t[1]->isOn());
    // The group turns the old toggle off before the new one reports on, hence "0-" before "1+".
    // The last tap, on the toggle already on, changes nothing and sends no notification.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
}

// One field at the centre with its text and placeholder, recording each change and each end of
// editing.
struct InputFieldFixture : EventSystemFixture {
    InputField* field;
    Text* text;
    Text* placeholder;
    std::vector<std::string> changed, ended;

    InputFieldFixture() {
        GameObject* g = ui.Box(ui.root, "NameInput", {400, 80});
        g->AddComponent<Image>();
        GameObject* ph = ui.Full(g, "Placeholder");
        placeholder = ph->AddComponent<Text>();
        placeholder->text = "Your name";
        GameObject* tx = ui.Full(g, "Text");
        text = tx->AddComponent<Text>();
        field = g->AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = placeholder;
        // Set after both text components are assigned and before the listeners are added, so both
        // logs start empty.
        field->SetTextWithoutNotify("");
        field->onValueChanged.AddListener([this](const std::string& s) { changed.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        ui.Layout();
    }
};

// Follows one edit from focus to Enter. Typed text reaches a field only while it has the focus, so
// the calls before the tap and after Submit change nothing.
TEST_F(InputFieldFixture, TapFocusesThenTypingBackspaceAndEnter) {
    events.TypeText("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());

    events.Tap(kCentre);
    ASSERT_TRUE(field->isFocused());
    events.TypeText("Zoé");
    events.TypeText("\x01!");  // control characters are dropped
    EXPECT_EQ(field->text(), "Zoé!");
    EXPECT_EQ(text->text, "Zoé!");
    EXPECT_FALSE(placeholder->enabled());
    events.Backspace();
    events.Backspace();
    EXPECT_EQ(field->text(), "Zo");
    // One entry for each call that changed the text, not for each character. Backspace removes a
    // whole character: the é takes two bytes in UTF-8 but goes in one step.
    EXPECT_EQ(changed, (std::vector<std::string>{"Zoé", "Zoé!", "Zoé", "Zo"}));

    events.Submit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Zo"});
    events.TypeText("x");
    EXPECT_EQ(field->text(), "Zo");
}

TEST_F(InputFieldFixture, TapElsewhereEndsEditingAndLimitCountsUtf16) {
    field->characterLimit = 3;
    events.Tap(kCentre);
    // "a" counts 1 and the emoji 2, which reaches the limit of 3, so "bc" is dropped. The literal
    // is split because b and c are hex digits and would otherwise be read as part of the \x80
    // escape.
    events.TypeText(
        "a\xF0\x9F\x98\x80"
        "bc");  // emoji = 2 units: "a😀" fills 3
    EXPECT_EQ(field->text(), "a\xF0\x9F\x98\x80");
    // Nothing is hit here, and a tap on nothing also takes the focus away and ends the editing
    // once.
    events.Tap({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);
}

// Sends the same kind of edit through Input, which both passes it to the focused field and keeps
// it for code that polls during the frame.
TEST_F(InputFieldFixture, InputFeedsTheFocusedFieldAndKeepsFrameState) {
    Input::Reset();
    Input::FeedPointerDown(kCentre);
    Input::FeedPointerUp(kCentre);
    Input::FeedText("hi");
    Input::FeedKeyDown(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "h");
    // inputString holds what was typed this frame, so the Backspace that shortened the field does
    // not shorten it.
    EXPECT_EQ(Input::inputString(), "hi");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    Input::FeedKeyDown(KeyCode::Escape);
    EXPECT_TRUE(Input::backKeyPressed());
    Input::BeginFrame();
    EXPECT_FALSE(Input::backKeyPressed());
    // No key-up was fed, so Escape still counts as held in the new frame, while the per-frame
    // press and the typed text are cleared.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::gyro().rotationRate, Vector3::Zero());
    Input::Reset();
}

TEST_F(InputFieldFixture, TabMovesBetweenEditableFieldsAndEnterToAFieldIsUsedUp) {
    // A negative y places each new field lower on the screen, below the fixture's own field.
    auto addField = [&](const std::string& name, float y) {
        GameObject* g = ui.Add(ui.root, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {400, 80});
        g->AddComponent<Image>();
        return g->AddComponent<InputField>();
    };
    InputField* second = addField("Password", -200);
    InputField* locked = addField("ReadOnly", -300);
    locked->readOnly = true;
    InputField* hidden = addField("Hidden", -400);
    hidden->gameObject()->SetActive(false);
    ui.Layout();
    Input::Reset();

    Input::FeedKeyDown(KeyCode::Tab);  // none focused: the first
    EXPECT_TRUE(field->isFocused());
    Input::FeedKeyDown(KeyCode::Tab);
    EXPECT_TRUE(second->isFocused());
    EXPECT_FALSE(field->isFocused());
    // Leaving a field with Tab ends its editing just as a tap elsewhere does. Only the fixture's
    // field has listeners, so this counts that field alone.
    EXPECT_EQ(ended.size(), 1u);
    Input::FeedKeyDown(KeyCode::Tab);  // read-only and hidden fields are passed over
    EXPECT_TRUE(field->isFocused());
    // Shift must be held while Tab is pressed. Going backwards from the first field wraps around
    // to the last editable one, which is the second.
    Input::FeedKeyDown(KeyCode::Shift);
    Input::FeedKeyDown(KeyCode::Tab);  // Shift+Tab: backwards
    Input::FeedKeyUp(KeyCode::Shift);
    EXPECT_TRUE(second->isFocused());

    // Enter ends the field's editing and is not seen again this frame; without a field it is.
    Input::BeginFrame();
    // The focused field takes this Return, so polling code does not also act on it. The next
    // Return finds no field and stays visible until UseKey hides it for the rest of the code.
    Input::FeedKeyDown(KeyCode::Return);
    EXPECT_FALSE(second->isFocused());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    Input::FeedKeyDown(KeyCode::Return);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    Input::UseKey(KeyCode::Return);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    Input::Reset();
}

}  // namespace
}  // namespace Platform
