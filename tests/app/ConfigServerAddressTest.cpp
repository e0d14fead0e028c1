/*
 * Checks how server addresses are put together from the configuration, the stored language and the
 * defaults. An address is built as base, language, "game", domain and path, and it is worked out
 * again on each request.
 */
#include "AppTestSupport.h"

#include "app/AppInfo.h"
#include "net/RestApi.h"

namespace QuilloraTest {
namespace {

using Quillora::Api::RestApi;

class ConfigServerAddressTest : public AppTest {};

TEST_F(ConfigServerAddressTest, AddressesFollowTheConfigurationAndTheStoredLanguage) {
    MakeRoot(R"({"gameApi":"https://api.test","domain":"tales"})");
    // The version is read from AppInfo, so a new release number doesn't break the test.
    const std::string q = std::string("?api=unity&version=") + Quillora::AppInfo::Version() + "&api_platform=android";
    // No language is stored yet, so "en-US" is used.
    EXPECT_EQ(RestApi::getAPI_GetChaptersGroupList(),
              "https://api.test/en-US/game/tales/avatars/current/chapters/all/grouped" + q);

    // A change of language takes effect with the next address.
    Platform::Preferences::Instance().SetString("_locale", "fr");
    EXPECT_EQ(RestApi::getAPI_GetChaptersGroupList(),
              "https://api.test/fr/game/tales/avatars/current/chapters/all/grouped" + q);

    // An override wins over the value in the JSON. It replaces only the base, so the stored "fr"
    // and the configured "tales" remain.
    Quillora::Config::SetOverride("gameApi", "http://127.0.0.1:9");
    EXPECT_EQ(RestApi::getAPIURL(), "http://127.0.0.1:9/fr/game/tales/");
}

TEST_F(ConfigServerAddressTest, AnEmptyConfigurationUsesTheLocalServer) {
    MakeRoot("{}");
    EXPECT_EQ(RestApi::getAPIURL(), std::string(Quillora::Config::DEFAULT_GAME_API_URL) + "/en-US/game/" +
                                        Quillora::Config::DEFAULT_DOMAIN + "/");
}

}  // namespace
}  // namespace QuilloraTest
