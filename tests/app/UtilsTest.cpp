/*
 * Checks a set of static helpers, mostly with tables that pair an input with the exact result
 * expected, edge cases included. The tests do not depend on one another, though the store ID
 * source is shared state that its test sets back to null. Only the template test needs live
 * objects: it builds a small scene and checks where copies are placed and how they are removed.
 */
#include "app/Utils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using Quillora::Helpers::Utils;

TEST(Utils, StoreLinksUseTheConfiguredStoreId) {
    // The source is a function that stays in use until it is replaced. With a null source the link
    // is still built, just with an empty ID, and setting it to null leaves nothing behind for
    // later tests.
    Utils::SetStoreIdSource([] { return std::string("com.example.stories"); });
    EXPECT_EQ(Utils::GetStoreLink(), "market://details?id=com.example.stories");
    EXPECT_EQ(Utils::GetStoreLinkForFB(), "https://play.google.com/store/apps/details?id=com.example.stories");
    Utils::SetStoreIdSource(nullptr);
    EXPECT_EQ(Utils::GetStoreLink(), "market://details?id=");
}

// Valid hex text has a hash sign and six or eight digits. Without the last pair the colour is
// opaque, and in "#00FF0080" that pair gives an alpha of 0x80. Names work with a capital letter
// too. No valid row expects grey, so the fallback cannot be mistaken for a parsed colour.
TEST(Utils, ColorParsesHexAndNamesAndFallsBackToGrey) {
    const Platform::Color grey{0.5f, 0.5f, 0.5f, 1.f};
    struct Case {
        const char* text;
        Platform::Color expected;
    } cases[] = {
        {"#FEA005", Platform::Color::RGBA8(0xFE, 0xA0, 0x05)},
        {"#fea005", Platform::Color::RGBA8(0xFE, 0xA0, 0x05)},
        {"#00FF0080", Platform::Color::RGBA8(0, 255, 0, 0x80)},
        {"red", Platform::Color::RGBA8(255, 0, 0)},
        {"Black", Platform::Color::RGBA8(0, 0, 0)},
        {"", grey},
        {"#", grey},
        {"#FEA00", grey},    // five digits
        {"#FEA0051", grey},  // seven digits
        {"#GGGGGG", grey},
        {"FEA005", grey},  // no hash sign
        {"notacolour", grey},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::Color(c.text), c.expected) << c.text;
}

// Slashes become underscores while dots and colons stay, so the file extension survives in the
// key. As both web schemes are dropped, the http and https forms of one address share a key.
TEST(Utils, UrlAsKeyDropsTheSchemeAndFlattensThePath) {
    EXPECT_EQ(Utils::UrlAsKey("https://cdn.example.com/media/sounds/door.mp3"),
              "cdn.example.com_media_sounds_door.mp3");
    EXPECT_EQ(Utils::UrlAsKey("http://cdn.example.com/a/b.png"), "cdn.example.com_a_b.png");
    EXPECT_EQ(Utils::UrlAsKey("ftp://host/x"), "ftp:__host_x");  // only the two web schemes are dropped
    EXPECT_EQ(Utils::UrlAsKey("x/https://y"), "x_https:__y");    // a scheme counts only at the start
}

// Removal has to repeat until nothing more matches: taking the inner tag out of "<<span>span>x"
// leaves "<span>x", which must go as well. An opening without its closing bracket is kept, so the
// text after it is not lost.
TEST(Utils, RemoveHTMLTagsStripsSpanAndDivOnly) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<span style=\"color:#FF0000\">word</span>", "word"},
        {"<div class=\"a\">one</div> <div>two</div>", "one two"},
        {"<b>bold</b> <i>it</i><br>", "<b>bold</b> <i>it</i><br>"},
        {"say <span", "say <span"},  // unclosed: left as it is
        {"<span>a</span> and <span b", "a and <span b"},
        {"<<span>span>x", "x"},  // removal that forms a new opening
        {"</span></div>plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::RemoveHTMLTagsFromText(c.in), c.out) << c.in;
}

TEST(Utils, TemplateCopiesSitAtTheOriginAtScaleOne) {
    Platform::Scene scene;
    scene.MakeCurrent();
    // The template starts away from the origin and at scale 2, so a copy that merely inherited
    // these values would fail the checks below.
    Platform::GameObject templ("Row");
    templ.transform.localPosition = {5, 6, 7};
    templ.transform.anchoredPosition = {3, 4};
    templ.transform.localScale = {2, 2, 2};
    templ.AddChild("Label");

    auto* parent = scene.CreateRoot("List");
    parent->AddChild("First");
    parent->AddChild("Second");

    auto* copy = Utils::Instantiate(templ, parent, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->GetSiblingIndex(), 1);
    EXPECT_EQ(copy->transform.localPosition, Platform::Vector3(0, 0, 0));
    EXPECT_EQ(copy->transform.anchoredPosition, Platform::Vector2(0, 0));
    EXPECT_EQ(copy->transform.localScale, Platform::Vector3(1, 1, 1));
    EXPECT_NE(copy->Find("Label"), nullptr);

    // An index of -1 appends. First, Row and Second are already there, so the new copy lands at
    // index 3.
    auto* last = Utils::Instantiate(templ, parent, -1);
    EXPECT_EQ(last->GetSiblingIndex(), 3);

    auto* ad = Utils::CreateAd(templ, parent, 0);
    EXPECT_EQ(ad->GetSiblingIndex(), 0);
    EXPECT_EQ(ad->transform.localScale, Platform::Vector3(1, 1, 1));

    // With no parent given, the copy becomes a root object and gets the same reset position.
    auto* root = Utils::Instantiate(templ);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->transform.localPosition, Platform::Vector3(0, 0, 0));

    // The children can no longer be found by name right after the call, but the count is read only
    // after the flush, which completes the destruction.
    Utils::RemoveAllChildren(parent);
    EXPECT_EQ(parent->Find("First"), nullptr);
    EXPECT_EQ(parent->Find("Row"), nullptr);
    scene.FlushDestroyed();
    EXPECT_EQ(parent->childCount(), 0u);
    // A null parent is accepted and nothing happens.
    Utils::RemoveAllChildren(nullptr);
}

// The longer side divided by the shorter must lie strictly between 2.1 and 2.2, so 2436 by 1125
// passes at 2.165 in either orientation. The model must be an iPhone as well, and a screen of 0 by
// 0 gives false.
TEST(Utils, CheckIfSeriesXNeedsAnIphoneAndATallScreen) {
    struct Case {
        const char* model;
        int w, h;
        bool expected;
    } cases[] = {
        {"iPhone10,3", 1125, 2436, true},  // 2.165
        {"iPhone10,3", 2436, 1125, true},  // landscape: longer over shorter
        {"iPhone8,1", 750, 1334, false},   // 1.78
        {"iPhone", 1000, 2100, false},     // exactly 2.1 is outside
        {"iPhone", 1000, 2200, false},     // exactly 2.2 is outside
        {"Pixel 7", 1125, 2436, false},   {"iPhone", 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::CheckIfSeriesX(c.model, c.w, c.h), c.expected) << c.model << " " << c.w << "x" << c.h;
}
