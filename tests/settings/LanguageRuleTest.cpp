/*
 * Checks which locale code is in force for pairs of stored choice and device language, and that
 * the REST addresses are built from that same code. A single table drives the test: a row stores
 * or deletes the choice, overrides the device language, then reads the code and two addresses
 * back. The override is set through a static call and would outlive the test, so the fixture
 * clears it in TearDown.
 */
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/Config.h"
#include "app/LanguageTables.h"
#include "net/RestApi.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/Preferences.h"

namespace QuilloraTest {
namespace {

using Quillora::Localization::LanguageTables;

class LanguageRuleTest : public AppTest {
protected:
    void TearDown() override {
        Platform::DeviceInfo::SetSystemLanguageOverride("");
        AppTest::TearDown();
    }
};

// The player's stored choice wins; without one the device's language decides, and every
// server address carries the same code.
TEST_F(LanguageRuleTest, ServerContentFollowsTheChoiceElseTheDevice) {
    struct Case {
        const char* stored;
        const char* device;
        const char* expected;
    };
    // "fr_CA" settles on the offered French, "ja" gains its region, "pt-PT" moves to "pt-BR", and
    // "sv-SE", which has no match, ends at "en-US".
    const std::vector<Case> cases = {
        {"", "fr-FR", "fr-FR"},      {"", "fr_CA", "fr-FR"},      {"", "ja", "ja-JP"},
        {"", "pt-PT", "pt-BR"},      {"", "sv-SE", "en-US"},      {"", "en-US", "en-US"},
        {"de-DE", "fr-FR", "de-DE"}, {"en-US", "ru-RU", "en-US"}, {"ja-JP", "sv-SE", "ja-JP"},
    };
    Quillora::Config::SetOverride("gameApi", "http://127.0.0.1:9");
    Quillora::Config::SetOverride("domain", "quillora");
    Quillora::Config::InstallRestApiSettings();
    auto& prefs = Platform::Preferences::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.stored + ", device " + c.device);
        // Rows share one preference store, so an empty choice deletes the key; otherwise such a
        // row would inherit the choice of a stored row before it.
        if (*c.stored) prefs.SetString(LanguageTables::LOCALE_KEY, c.stored);
        else prefs.DeleteKey(LanguageTables::LOCALE_KEY);
        Platform::DeviceInfo::SetSystemLanguageOverride(c.device);
        EXPECT_EQ(LanguageTables::GetLocaleCode(), c.expected);
        EXPECT_EQ(Quillora::Api::RestApi::getAPIURL(),
                  std::string("http://127.0.0.1:9/") + c.expected + "/game/quillora/");
        EXPECT_NE(Quillora::Api::RestApi::getAPI_GetFaqList().find(std::string("/") + c.expected + "/game/"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace QuilloraTest
