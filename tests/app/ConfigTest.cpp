/*
 * Checks how configuration values are looked up, converted and replaced by defaults, and how the
 * larger remote document maps onto its typed structure. Local values come from the JSON text on
 * the game's root object, so most tests create that root before reading. Conversions return an
 * empty optional for text they can't read, while the getters turn a missing or empty value into a
 * default.
 */
#include "app/Config.h"

#include <clocale>

#include "AppTestSupport.h"
#include "app/ConfigBig.h"
#include "net/JsonRead.h"
#include "platform/storage/FileBytes.h"

namespace QuilloraTest {
namespace {

using Quillora::Config;

class ConfigTest : public AppTest {};

TEST_F(ConfigTest, ReadsAreAbsentUntilTheRootExists) {
    // Reading before a root exists is allowed and gives the fallbacks. The later read finds the
    // value, so the early miss wasn't remembered.
    EXPECT_EQ(Config::GetConfigString("appName"), "");
    EXPECT_FALSE(Config::GetConfigBool("devMode"));
    EXPECT_EQ(Config::GetConfigGameApiURL(), Config::DEFAULT_GAME_API_URL);
    MakeRoot(R"({"appName": "Quillora"})");
    EXPECT_EQ(Config::GetConfigString("appName"), "Quillora");
}

TEST_F(ConfigTest, GettersAndTheirFallbacks) {
    // Values may arrive as strings or as native JSON types: "True" and "2" convert just as false
    // and 35 do. An empty string counts as not set, so the address and domain use their defaults,
    // the integer is 0 and the scale is 1.
    MakeRoot(R"({"devMode": "True", "ui_style": "2", "welcomeImageOffset": 35, "gameApi": "", "domain": "",
                 "npcScaleFactor": "", "flag": false, "empty": ""})");
    EXPECT_TRUE(Config::IS_DEV_MODE());
    EXPECT_FALSE(Config::GetConfigBool("flag"));
    EXPECT_FALSE(Config::GetConfigBool("absent"));
    EXPECT_EQ(Config::GetConfigInt("ui_style"), 2);
    EXPECT_EQ(Config::GetConfigInt("welcomeImageOffset"), 35);
    EXPECT_EQ(Config::GetConfigInt("empty"), 0);
    EXPECT_EQ(Config::GetConfigInt("absent"), 0);
    EXPECT_EQ(Config::GetConfigGameApiURL(), Config::DEFAULT_GAME_API_URL);
    EXPECT_EQ(Config::GetConfigDomainApiURL(), Config::DEFAULT_DOMAIN);
    EXPECT_FLOAT_EQ(Config::GetConfigNPCScaleFactor(), 1.f);
    // The override takes effect even though the document holds an empty value for the same key.
    Config::SetOverride("gameApi", "http://127.0.0.1:9999");
    EXPECT_EQ(Config::GetConfigGameApiURL(), "http://127.0.0.1:9999");
}

TEST_F(ConfigTest, NumbersParseTheSameUnderAnyLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string saved = previous ? previous : "C";
    // A comma-decimal locale when the machine has one; the parse must not care either way.
    for (const char* loc : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"})
        if (std::setlocale(LC_NUMERIC, loc)) break;
    MakeRoot(R"({"npcScaleFactor": " 1.25 "})");
    EXPECT_FLOAT_EQ(Config::GetConfigNPCScaleFactor(), 1.25f);
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // "1,25" has to fail whole, even under a comma-decimal locale. Reading it as 1 or 1.25 would
    // make the result depend on the machine.
    const Case cases[] = {{"1.25", 1.25f},        {"-0.5", -0.5f},       {"+2", 2.f},       {"1e-1", 0.1f},
                          {"1,25", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = Config::ParseFloat(c.text);
        // Stops here when only one side holds a value, so the reads below never touch an empty
        // optional.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_FLOAT_EQ(*v, *c.value);
        }
    }
    // Surrounding spaces are accepted, but the rest must be a number to its end, so "4x" is
    // refused and not read as 4.
    EXPECT_EQ(Config::ParseInt(" 42 "), 42);
    EXPECT_EQ(Config::ParseInt("4x"), std::nullopt);
    EXPECT_EQ(Config::ParseBool("FaLsE"), false);
    EXPECT_EQ(Config::ParseBool("yes"), std::nullopt);
    // The locale belongs to the whole process, so without this later tests would run under the
    // changed one.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Reads the real file from the source tree, so an edit to the shipped settings that changes these
// values fails here.
TEST_F(ConfigTest, ShippedDocumentPointsAtTheLocalServerOutsideDevelopmentMode) {
    auto text = Platform::ReadFileBytes(std::filesystem::path(QUILLORA_SOURCE_DIR) / "assets/config/configJSON.json");
    ASSERT_TRUE(text.has_value());
    MakeRoot(*text);
    EXPECT_FALSE(Config::IS_DEV_MODE());
    EXPECT_EQ(Config::GetConfigGameApiURL(), "http://127.0.0.1:8080");
    EXPECT_EQ(Config::GetConfigDomainApiURL(), "quillora");
    EXPECT_FLOAT_EQ(Config::GetConfigNPCScaleFactor(), 1.f);
    EXPECT_EQ(Config::GetConfigString("test_auth_token"), "");
}

// Needs no fixture, since parsing text touches neither the scene nor the stored data.
TEST(ConfigBigTest, RemoteConfigurationMapsEveryLevelAndIgnoresUnknownMembers) {
    const char* json = R"({
      "status": "success", "brand_new_member": {"x": 1},
      "payload": {
        "game": {"updateRequired": "", "updateForce": "true", "appCacheVersion": "12",
                 "app": {"store": {"android": {"id": "org.quillora.game", "url": "u"}}},
                 "plugins": {"oneSignal": {"appId": "push-app"}},
                 "ux": {"plugins": {"rewards": {"gameplay": {"chapter": 5}, "incentive": {"download": 3}},
                                    "collect": {"enable": true}, "dressing": {"enable": true}, "dollars": {"enable": false}},
                        "player": {"energy": {"daily": 10}},
                        "languages": {"default": "en-US", "availables": [{"code": "en-US", "shorty": "EN", "country": "us"},
                                                                         {"code": "fr-FR"}]}}},
        "mediation": {"admob": {"android": {"appId": "ads-app", "rewardVideo": "rv", "interstitial_low": "il"}}},
        "ui": {"theme": {"popup_dialog_background_color": "#FEA005", "left_menu_bg_color": "red"}},
        "links": {"actu": "https://example.org/page"}
      }})";
    auto root = Quillora::Api::JsonRead::Parse<Quillora::ConfigBig::RootObject>(json);
    // Asserted first, because the payload is reached through the result.
    ASSERT_TRUE(root);
    const auto& p = root->payload;
    EXPECT_EQ(root->status, "success");
    // updateForce and appCacheVersion stay text as sent, while the chapter and energy numbers
    // become integers.
    EXPECT_EQ(p.game.updateForce, "true");
    EXPECT_EQ(p.game.appCacheVersion, "12");
    EXPECT_EQ(p.game.app.store.android.id, "org.quillora.game");
    EXPECT_EQ(p.game.plugins.oneSignal.appId, "push-app");
    EXPECT_EQ(p.game.ux.plugins.rewards.gameplay.chapter, 5);
    EXPECT_EQ(p.game.ux.plugins.rewards.incentive.download, 3);
    EXPECT_TRUE(p.game.ux.plugins.collect.enable);
    EXPECT_TRUE(p.game.ux.plugins.dressing.enable);
    EXPECT_EQ(p.game.ux.player.energy.daily, 10);
    // The JSON member is "default", a reserved word in C++, hence the trailing underscore.
    EXPECT_EQ(p.game.ux.languages.default_, "en-US");
    // Both languages are kept, although the second gives only its code.
    ASSERT_EQ(p.game.ux.languages.availables.size(), 2u);
    EXPECT_EQ(p.game.ux.languages.availables[0].shorty, "EN");
    EXPECT_EQ(p.mediation.admob.android.rewardVideo, "rv");
    EXPECT_EQ(p.mediation.admob.android.interstitial_low, "il");
    // The theme is optional and has to be checked before it is read.
    ASSERT_TRUE(p.ui.theme);
    EXPECT_EQ(p.ui.theme->popup_dialog_background_color, "#FEA005");
    EXPECT_EQ(p.links.actu, "https://example.org/page");
    EXPECT_EQ(p.language_file_version, "1");  // assumed when absent

    // A null theme parses without error and comes out as absent, not as a theme with empty
    // colours.
    auto bare =
        Quillora::Api::JsonRead::Parse<Quillora::ConfigBig::RootObject>(R"({"payload": {"ui": {"theme": null}}})");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->payload.ui.theme);
    // Text that isn't JSON, such as an HTML page, gives no result at all, so callers can tell it
    // from a document with missing members.
    EXPECT_FALSE(Quillora::Api::JsonRead::Parse<Quillora::ConfigBig::RootObject>("<html>"));
}

}  // namespace
}  // namespace QuilloraTest
