/*
 * Checks how themed elements take their colours from the big configuration. Elements are built
 * white in the fixture's scene, a theme is put into the root's gameData, and then either the
 * LoadGameData event or a direct UpdateColors call applies it. The order of these steps is what
 * the tests vary: whether an element exists before the event, and whether a configuration exists
 * before the update. A last test without the fixture pins the enum numbers and the ThemeColor
 * lookup.
 */
#include "app/CustomizeUI.h"

#include "AppTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace QuilloraTest {
namespace {

using Quillora::UI::ComponentType;
using Quillora::UI::CustomizeUI;
using Quillora::UI::UICssClass;

class CustomizeUITest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        root = MakeRoot();
    }
    // Only the background colour varies; the text colour is fixed at #102030. Nothing is
    // recoloured here: elements change on the event or on UpdateColors.
    void ApplyTheme(const std::string& popupBackground) {
        Quillora::ConfigBig::RootObject config;
        config.payload.ui.theme.emplace();
        config.payload.ui.theme->popup_dialog_background_color = popupBackground;
        config.payload.ui.theme->popup_dialog_text_color = "#102030";
        root->gameData->SetBigConfig(config);
    }
    CustomizeUI* Element(UICssClass css, ComponentType type, bool hasAlpha = false, float alpha = 1.f) {
        auto* go = scene->CreateRoot("Element");
        // White is the baseline, so an element that was left alone can be told from one that was
        // coloured.
        if (type == ComponentType::Text) go->AddComponent<Platform::Text>()->color = Platform::Color::White();
        else go->AddComponent<Platform::Image>()->color = Platform::Color::White();
        auto* c = go->AddComponent<CustomizeUI>();
        c->cssClass = css;
        c->componentType = type;
        c->hasAlpha = hasAlpha;
        c->alpha = alpha;
        return c;
    }
    Quillora::GameManager* root = nullptr;
};

TEST_F(CustomizeUITest, ThemeColourWithAlphaOverride) {
    auto* e = Element(UICssClass::popup_dialog_background_color, ComponentType::Image, true, 1.f);
    // The colour's own alpha is 0x80, about half, yet the expected result has alpha 1 because the
    // element's override replaces it.
    ApplyTheme("#FF000080");
    Quillora::ActionEvents::LoadGameData();
    EXPECT_EQ(e->gameObject()->GetComponent<Platform::Image>()->color, (Platform::Color{1, 0, 0, 1}));
    ASSERT_TRUE(e->theme);
}

TEST_F(CustomizeUITest, ClassNoneAndEmptyColourKeepTheBuiltInColour) {
    auto* none = Element(UICssClass::None, ComponentType::Image);
    auto* empty = Element(UICssClass::popup_dialog_background_color, ComponentType::Image);
    ApplyTheme("");
    Quillora::ActionEvents::LoadGameData();
    EXPECT_EQ(none->gameObject()->GetComponent<Platform::Image>()->color, Platform::Color::White());
    EXPECT_EQ(empty->gameObject()->GetComponent<Platform::Image>()->color, Platform::Color::White());
}

TEST_F(CustomizeUITest, ColouredFromTheEventOnceAndLaterOnlyOnRequest) {
    auto* early = Element(UICssClass::popup_dialog_text_color, ComponentType::Text);
    ApplyTheme("#00FF00");
    Quillora::ActionEvents::LoadGameData();
    auto* text = early->gameObject()->GetComponent<Platform::Text>();
    EXPECT_EQ(text->color, Platform::Color::RGBA8(0x10, 0x20, 0x30));
    // Black differs from both white and the theme's #102030, so a second colouring would show.
    text->color = Platform::Color::Black();
    Quillora::ActionEvents::LoadGameData();  // a second start-up does not recolour it
    EXPECT_EQ(text->color, Platform::Color::Black());

    // Created after the event has fired, so it stays white until UpdateColors is called on it.
    auto* late = Element(UICssClass::popup_dialog_background_color, ComponentType::Image);
    auto* image = late->gameObject()->GetComponent<Platform::Image>();
    EXPECT_EQ(image->color, Platform::Color::White());
    late->UpdateColors();
    EXPECT_EQ(image->color, (Platform::Color{0, 1, 0, 1}));
}

TEST_F(CustomizeUITest, UnparsableColourIsGreyAndMissingThemeChangesNothing) {
    auto* e = Element(UICssClass::popup_dialog_background_color, ComponentType::Image);
    e->UpdateColors();  // no configuration yet
    EXPECT_EQ(e->gameObject()->GetComponent<Platform::Image>()->color, Platform::Color::White());
    ApplyTheme("not-a-colour");
    e->UpdateColors();
    // A colour that cannot be parsed must give mid grey, not the white the element started with.
    Platform::Color c = e->gameObject()->GetComponent<Platform::Image>()->color;
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.g, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
}

TEST(CustomizeUIEnums, NumbersStayFixed) {
    EXPECT_EQ(static_cast<int>(UICssClass::popup_dialog_button_text_color), 13);
    EXPECT_EQ(static_cast<int>(UICssClass::free_pa_button_text_color), 21);
    EXPECT_EQ(static_cast<int>(UICssClass::homepage_button_connect_background_color), 34);
    EXPECT_EQ(static_cast<int>(UICssClass::None), 36);
    EXPECT_EQ(static_cast<int>(UICssClass::left_menu_bg_color), 39);
    EXPECT_EQ(static_cast<int>(ComponentType::SpriteRenderer), 3);
    Quillora::ConfigBig::Theme t;
    t.gameplay_icon_color = "#ABCDEF";
    ASSERT_NE(Quillora::UI::ThemeColor(t, UICssClass::gameplay_icon_color), nullptr);
    EXPECT_EQ(*Quillora::UI::ThemeColor(t, UICssClass::gameplay_icon_color), "#ABCDEF");
    // No theme colour belongs to number 15, so the lookup must answer null rather than a
    // neighbouring field.
    EXPECT_EQ(Quillora::UI::ThemeColor(t, static_cast<UICssClass>(15)), nullptr);
}

}  // namespace
}  // namespace QuilloraTest
