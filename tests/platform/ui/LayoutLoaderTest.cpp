/*
 * Checks that JSON layouts turn into object trees with configured components, and that broken ones
 * fail with a message saying where. Most tests pass JSON text and a file name to LoadFromString,
 * where the name serves as the label in errors; the template test also writes real files and
 * points the loader at their directory. The sprite provider, the layouts directory and the
 * component registry are reached through static calls, so a test's settings outlive its local
 * objects unless it puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/Button.h"
#include "platform/ui/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Platform {
namespace {

// Paths such as the ScrollRect's content are relative to the object carrying the component, and
// here lead to its own descendants. The InputField gives no paths, yet its Text and Placeholder
// children are still expected to be linked to it.
constexpr const char* kScreen = R"({
  "name": "Home", "rect": "stretch",
  "children": [
    {"name": "Panel", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -40], "size": [-80, 300]},
     "components": [{"type": "Image", "color": "#FEA005", "alpha": 0.5, "sprite": "@rounded:24"}],
     "children": [
       {"name": "Title", "rect": "stretch",
        "components": [{"type": "Text", "text": "Quillora", "fontSize": 48, "color": "#fff", "align": "MiddleCenter", "bold": true}]}
     ]},
    {"name": "Play", "active": false, "rect": {"size": [320, 96], "scale": 1.1},
     "components": [{"type": "Image", "sprite": "Default/logo"}, {"type": "Button", "interactable": false}]},
    {"name": "Name", "components": [{"type": "Image"}, {"type": "InputField", "characterLimit": 12, "text": "Zoé"}],
     "children": [{"name": "Placeholder", "components": [{"type": "Text", "text": "Name"}]},
                  {"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "List", "components": [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport"}],
     "children": [{"name": "Viewport", "children": [{"name": "Content",
        "components": [{"type": "VerticalLayoutGroup", "spacing": 8, "padding": [1, 2, 3, 4], "childAlignment": "UpperCenter"}]}]}]}
  ]
})";

struct LoaderFixture : ::testing::Test {
    void SetUp() override {
        LayoutLoader::SetSpriteProvider([](const std::string& name) -> SpritePtr {
            // Null for every other name lets a test provoke a missing sprite. The @rounded names
            // still load, so they do not depend on this provider.
            if (name != "Default/logo") return nullptr;
            // The 8×4 size lets a test recognise this sprite by its texture width.
            return Sprite::Create(Texture::Create(8, 4));
        });
    }
    // The provider is static state, so it is cleared for the tests that follow.
    void TearDown() override { LayoutLoader::SetSpriteProvider(nullptr); }
};

TEST_F(LoaderFixture, BuildsTheTreeWithComponentsAndLinks) {
    LayoutResult r = LayoutLoader::LoadFromString(kScreen, "layouts/home.json");
    ASSERT_TRUE(r) << r.error;
    GameObject& home = *r.root;
    EXPECT_EQ(home.name(), "Home");
    EXPECT_EQ(home.transform.anchorMax, Vector2(1, 1));

    GameObject* panel = home.Find("Panel");
    ASSERT_TRUE(panel);
    // With anchors spanning the parent's width, −80 means 80 units narrower than the parent, while
    // 300 is a plain height.
    EXPECT_EQ(panel->transform.sizeDelta, Vector2(-80, 300));
    EXPECT_EQ(panel->transform.anchoredPosition, Vector2(0, -40));
    auto* img = panel->GetComponent<Image>();
    ASSERT_TRUE(img && img->sprite);
    EXPECT_EQ(img->type, Image::Type::Sliced);
    // The separate alpha key sets the opacity that the six-digit colour leaves out.
    EXPECT_EQ(img->color, Color::RGBA8(0xFE, 0xA0, 0x05).WithAlpha(0.5f));

    auto* title = home.Find("Panel/Title")->GetComponent<Text>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Quillora");
    EXPECT_EQ(title->fontStyle, FontStyle::Bold);
    EXPECT_EQ(title->alignment, TextAlign::MiddleCenter);
    EXPECT_EQ(title->color, Color::White());

    GameObject* play = home.Find("Play");
    EXPECT_FALSE(play->activeSelf());
    EXPECT_FLOAT_EQ(play->transform.localScale.x, 1.1f);
    EXPECT_FALSE(play->GetComponent<Button>()->interactable);
    EXPECT_EQ(play->GetComponent<Image>()->sprite->texture->width(), 8);

    auto* field = home.Find("Name")->GetComponent<InputField>();
    EXPECT_EQ(field->characterLimit, 12);
    EXPECT_EQ(field->textComponent.Get(), home.Find("Name/Text")->GetComponent<Text>());
    // The field's initial text ends up in the child Text, whose own JSON has none.
    EXPECT_EQ(home.Find("Name/Text")->GetComponent<Text>()->text, "Zoé");
    // The placeholder is switched off because the field already holds text.
    EXPECT_FALSE(field->placeholder->enabled());

    auto* scroll = home.Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.Get(), home.Find("List/Viewport/Content"));
    EXPECT_EQ(scroll->viewport.Get(), home.Find("List/Viewport"));
    auto* v = home.Find("List/Viewport/Content")->GetComponent<VerticalLayoutGroup>();
    EXPECT_FLOAT_EQ(v->spacing, 8);
    // In the JSON array the top is second and the bottom fourth, hence 2 and 4 out of [1, 2, 3,
    // 4].
    EXPECT_FLOAT_EQ(v->padding.top, 2);
    EXPECT_FLOAT_EQ(v->padding.bottom, 4);
    EXPECT_EQ(v->childAlignment, TextAnchor::UpperCenter);
}

struct ErrorCase {
    const char* json;
    // Only a part of the message that must occur in it, not the whole text.
    const char* expected;
};

TEST_F(LoaderFixture, ErrorsNameTheFileAndPath) {
    // A message gives the file, then the path of the failing element with zero-based indices, then
    // the key and the reason. The first case puts a valid empty child in front, so the path must
    // say children[1]. An unresolved link has its key joined to the path, as in
    // components[0].content, and text that does not parse has no path at all.
    const ErrorCase cases[] = {
        {R"({"children":[{}, {"components":[{"type":"Image","color":"orange"}]}]})",
         "layouts/bad.json: children[1].components[0]: color: expected a colour"},
        {R"({"components":[{"type":"Sparkles"}]})",
         "layouts/bad.json: components[0]: type: unknown component \"Sparkles\""},
        {R"({"rect":{"size":[1]}})", "layouts/bad.json: rect: size: expected [x, y]"},
        {R"({"children":[{"components":[{"type":"Image","sprite":"Default/missing"}]}]})",
         "layouts/bad.json: children[0].components[0]: sprite: no sprite \"Default/missing\""},
        {R"({"components":[{"type":"ScrollRect","content":"Nowhere"}]})",
         "layouts/bad.json: components[0].content: no object at \"Nowhere\""},
        {R"({"children":[{"template":"../etc/passwd"}]})", "layouts/bad.json: children[0]: template: bad layout name"},
        {R"({"name": )", "layouts/bad.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        LayoutResult r = LayoutLoader::LoadFromString(c.json, "layouts/bad.json");
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST_F(LoaderFixture, TemplatesAndRegisteredTypes) {
    // The process id keeps test processes running at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("quillora-layouts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the loader reads it.
    std::ofstream(dir / "pill.json") << R"({"name":"Pill","rect":{"size":[200,64]},
        "components":[{"type":"Image","sprite":"@rounded:32"},{"type":"Button"}],
        "children":[{"name":"Label","components":[{"type":"Text","text":"OK"}]}]})";
    std::ofstream(dir / "loop.json") << R"({"children":[{"template":"loop"}]})";
    // Kept so that the static setting can be put back after the last check.
    std::string saved = LayoutLoader::layoutsDir();
    LayoutLoader::SetLayoutsDir(dir.string());
    int made = 0;
    ComponentRegistry::Register("Marker", [&made](GameObject& go, const nlohmann::json& d) -> std::string {
        ++made;
        go.SetName(go.name() + "+" + d.value("tag", std::string()));
        return {};
    });

    // The instance is laid over the template. Its rect gives only pos, so the size stays 200×64;
    // its Marker joins the template's Image and Button, and Badge joins Label.
    LayoutResult r = LayoutLoader::LoadFromString(
        R"({"children":[{"template":"pill","name":"Ok","rect":{"pos":[0,-10]},
             "components":[{"type":"Marker","tag":"m"}],"children":[{"name":"Badge"}]}]})",
        "layouts/popup.json");
    ASSERT_TRUE(r) << r.error;
    GameObject* ok = r.root->GetChild(0);
    // The suffix follows Ok and not Pill, so the instance's name was applied before its Marker was
    // built.
    EXPECT_EQ(ok->name(), "Ok+m");
    EXPECT_EQ(ok->transform.sizeDelta, Vector2(200, 64));  // from the template
    EXPECT_EQ(ok->transform.anchoredPosition, Vector2(0, -10));
    EXPECT_TRUE(ok->GetComponent<Button>());
    EXPECT_TRUE(ok->Find("Label"));
    EXPECT_TRUE(ok->Find("Badge"));
    EXPECT_EQ(made, 1);

    LayoutResult loop = LayoutLoader::Load("loop");
    EXPECT_FALSE(loop);
    // A template that names itself must end in an error, as following it would never finish.
    EXPECT_NE(loop.error.find("includes itself"), std::string::npos) << loop.error;
    LayoutResult missing = LayoutLoader::Load("absent");
    // The message uses the layouts/ name, not the temporary directory that was searched.
    EXPECT_NE(missing.error.find("layouts/absent.json"), std::string::npos) << missing.error;

    LayoutLoader::SetLayoutsDir(saved);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Platform
