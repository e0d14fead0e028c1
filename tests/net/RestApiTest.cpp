/*
 * Pins down the exact address that each tested RestApi builder returns, character by character,
 * including the order of the query members. The builders take no connection and send nothing: they
 * join static settings, their arguments and fixed path parts into a string. The fixture installs
 * known settings before a test and empties them afterwards, and a table then pairs each builder
 * call with its expected text. Separate tests cover negative ids, the escaping of guest
 * identifiers, and settings that change between two calls.
 */
#include "net/RestApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Quillora::Api::RestApi;

namespace {

// Holds no state of its own; it only brackets each test with a change to the static settings,
// which the builders read when they are called.
class RestApiTest : public ::testing::Test {
protected:
    // The settings are positional: server address, game, language, version, platform. The order
    // differs from the address, where the language comes before the game, so "tales", "fr" turns
    // into "/fr/game/tales/". Swapping two values here would still compile, as they are all
    // strings.
    void SetUp() override { RestApi::SetSettings({"https://api.test", "tales", "fr", "1.2.3", "android"}); }
    // The settings are static and outlive the fixture, so they are emptied to keep one test's
    // values from reaching the next.
    void TearDown() override { RestApi::SetSettings({}); }
};

// Must agree with the values in SetUp, and ends in a slash, so the expected paths below start
// without one.
const std::string BASE = "https://api.test/fr/game/tales/";
// The query shared by most builders, in its exact order. It can stand whole only where a builder
// adds its own members after it, as in Q + "&rewardVideo=1". Where a member comes first or in the
// middle, such as force between version and api_platform, the case spells out the entire query.
const std::string Q = "?api=unity&version=1.2.3&api_platform=android";

}  // namespace

// A changed address breaks the agreement with the server, so a failure here means either a slip in
// a builder or a deliberate change that needs its case updated. Some addresses expect no query at
// all, for example "promote/incentive/story/9" and "assets/42/shared"; adding Q to them for the
// sake of uniformity would fail.
TEST_F(RestApiTest, EveryBuilderGivesItsExactAddress) {
    // Builders with a flag appear once for each value, because the two results can differ in more
    // than a digit: force and rewardVideo switch between 1 and 0, while animated=true is left out
    // altogether when false.
    struct Case {
        // Printed when a case fails, since the lambda itself cannot tell which builder it calls.
        const char* name;
        // Wrapping the call hides the differing parameter lists behind one signature and puts the
        // call off until the loop below, when SetUp has already installed the settings.
        std::function<std::string()> build;
        // Written out by hand and not derived from the arguments. For postAPI_PostUpdateUserName
        // this shows that the name "Ann &x=1" has no part in the address; only the id 42 does.
        std::string expected;
    } cases[] = {
        {"getAPIURL", [] { return RestApi::getAPIURL(); }, BASE},
        {"getPlatform", [] { return RestApi::getPlatform(); }, "android"},
        // start-up and accounts
        {"getAPI_BigConfiguration", [] { return RestApi::getAPI_BigConfiguration(); },
         BASE + "configuration?version=1.2.3&api=unity&api_platform=android&platform=android"},
        {"getAPI_LoginGuest", [] { return RestApi::getAPI_LoginGuest("ad-1", "u2", "d3", "g4"); },
         BASE +
             "auth/guest?adId=ad-1&udid=u2&device_id=d3&gameCenterId=g4&api=unity&version=1.2.3&api_platform=android"},
        {"getAPI_quilloraUserLogin(true)", [] { return RestApi::getAPI_quilloraUserLogin(true); },
         BASE + "auth/basic?api=unity&version=1.2.3&force=1&api_platform=android"},
        {"getAPI_quilloraUserLogin(false)", [] { return RestApi::getAPI_quilloraUserLogin(false); },
         BASE + "auth/basic?api=unity&version=1.2.3&force=0&api_platform=android"},
        {"getAPI_FbLoginUser", [] { return RestApi::getAPI_FbLoginUser(); }, BASE + "auth/facebook" + Q},
        {"getAPI_FbRegisterUser(true)", [] { return RestApi::getAPI_FbRegisterUser(true); },
         BASE + "users/facebook/guest?api=unity&version=1.2.3&force=1&api_platform=android"},
        {"getAPI_FbRegisterUser(false)", [] { return RestApi::getAPI_FbRegisterUser(false); },
         BASE + "users/facebook/guest?api=unity&version=1.2.3&force=0&api_platform=android"},
        {"getAPI_recoverPassword", [] { return RestApi::getAPI_recoverPassword(); }, BASE + "auth/basic/password" + Q},
        {"getAPI_deleteAuth_Logout", [] { return RestApi::getAPI_deleteAuth_Logout(); }, BASE + "auth/basic" + Q},
        {"getAPI_GetUserName", [] { return RestApi::getAPI_GetUserName(42); }, BASE + "avatars/42/username" + Q},
        {"postAPI_PostUpdateUserName", [] { return RestApi::postAPI_PostUpdateUserName(42, "Ann &x=1"); },
         BASE + "avatars/42/username" + Q},
        {"getAPI_deleteAccountThisGame", [] { return RestApi::getAPI_deleteAccountThisGame(); },
         BASE + "avatars/current/games/current" + Q},
        {"getAPI_deleteAccountAllGames", [] { return RestApi::getAPI_deleteAccountAllGames(); },
         BASE + "avatars/current/games/all" + Q},
        {"getAPI_deleteAvatarsCurrentCache", [] { return RestApi::getAPI_deleteAvatarsCurrentCache(); },
         BASE + "avatars/current/cache" + Q},
        {"getAPI_downloadLocalization", [] { return RestApi::getAPI_downloadLocalization(); },
         BASE + "localizations/fr/file/app.json?v=1.2.3&api=unity&version=1.2.3&api_platform=android"},
        // chapters
        {"getAPI_GetChaptersGroupList", [] { return RestApi::getAPI_GetChaptersGroupList(); },
         "https://api.test/fr/game/tales/avatars/current/chapters/all/"
         "grouped?api=unity&version=1.2.3&api_platform=android"},
        {"getAPI_ChapterStart", [] { return RestApi::getAPI_ChapterStart(7); }, BASE + "chapters/7/start" + Q},
        {"getAPI_ChapterRestart", [] { return RestApi::getAPI_ChapterRestart(7); }, BASE + "chapters/7/restart" + Q},
        {"getAPI_ChapterAnswer(2, true)", [] { return RestApi::getAPI_ChapterAnswer(2, true); },
         BASE + "chapters/current/answer?value=2&api=unity&version=1.2.3&api_platform=android&animated=true"},
        {"getAPI_ChapterAnswer(0, false)", [] { return RestApi::getAPI_ChapterAnswer(0, false); },
         BASE + "chapters/current/answer?value=0&api=unity&version=1.2.3&api_platform=android"},
        {"getAPI_GetChapterAssets", [] { return RestApi::getAPI_GetChapterAssets(); },
         BASE + "chapters/current/assets" + Q},
        {"getAPI_chapterSMSList", [] { return RestApi::getAPI_chapterSMSList(13); },
         BASE + "chapters/current/sms/13" + Q},
        {"GetAPI_AddPAForRewardedVideo", [] { return RestApi::GetAPI_AddPAForRewardedVideo(); },
         BASE + "rewards/current/chapter"},
        // rewards
        {"GetAPI_GetCalendarData", [] { return RestApi::GetAPI_GetCalendarData(42); },
         BASE + "rewards/42/calendar" + Q},
        {"getAPI_openDailyReward(video)", [] { return RestApi::getAPI_openDailyReward(42, true); },
         BASE + "avatars/42/connectRewards" + Q + "&rewardVideo=1"},
        {"getAPI_openDailyReward(no video)", [] { return RestApi::getAPI_openDailyReward(42, false); },
         BASE + "avatars/42/connectRewards" + Q + "&rewardVideo=0"},
        {"GetAPI_GetNewFreePaList", [] { return RestApi::GetAPI_GetNewFreePaList(); }, BASE + "rewards/open/ads" + Q},
        {"PutAPI_GetNewFreePaList", [] { return RestApi::PutAPI_GetNewFreePaList(); }, BASE + "rewards/open/ads" + Q},
        {"GetAPI_GetCoinsChest", [] { return RestApi::GetAPI_GetCoinsChest(42); }, BASE + "rewards/42/coins" + Q},
        // dress-up
        {"getAPI_DressUp_ItemsAllShop", [] { return RestApi::getAPI_DressUp_ItemsAllShop(); },
         BASE + "items/all/shop" + Q},
        {"getAPI_DressUp_CategoriesAllShop", [] { return RestApi::getAPI_DressUp_CategoriesAllShop(); },
         BASE + "items/all/categories" + Q},
        {"getAPI_DressUp_ItemsAlreadyBuy", [] { return RestApi::getAPI_DressUp_ItemsAlreadyBuy(); },
         BASE + "items/all/dressing" + Q},
        {"getAPI_DressUp_GetItemAvatar", [] { return RestApi::getAPI_DressUp_GetItemAvatar(); },
         BASE + "items/current/avatars" + Q},
        {"getAPI_DressUp_SaveDressup", [] { return RestApi::getAPI_DressUp_SaveDressup(); },
         BASE + "items/all/dressup" + Q},
        {"getAPI_DressUp_BuyingItems(15, video)", [] { return RestApi::getAPI_DressUp_BuyingItems(15, true); },
         BASE + "items/all/dressing" + Q + "&item=15&rewardVideo=1"},
        {"getAPI_DressUp_BuyingItems(15, coins)", [] { return RestApi::getAPI_DressUp_BuyingItems(15, false); },
         BASE + "items/all/dressing" + Q + "&item=15&rewardVideo=0"},
        // pictures, promotion, support and sharing
        {"getAPI_GetPictureList", [] { return RestApi::getAPI_GetPictureList(); }, BASE + "collections" + Q},
        {"getAPI_GetPromoteDetails", [] { return RestApi::getAPI_GetPromoteDetails(); },
         BASE + "promote/current/games" + Q},
        {"GetAPI_GetGameToIncentive", [] { return RestApi::GetAPI_GetGameToIncentive(); },
         BASE + "promote/incentive/story"},
        {"PostAPI_ClaimIncentive", [] { return RestApi::PostAPI_ClaimIncentive(9); },
         BASE + "promote/incentive/story/9"},
        {"GetAPI_GetPromoteVideo", [] { return RestApi::GetAPI_GetPromoteVideo(); },
         BASE + "promote/current/crossPromotion" + Q},
        {"getAPI_GetFaqList", [] { return RestApi::getAPI_GetFaqList(); }, BASE + "contact/all/faq" + Q},
        {"postAPI_PostContactDetails", [] { return RestApi::postAPI_PostContactDetails(); }, BASE + "contact" + Q},
        {"PostAPI_UploadScreenshot", [] { return RestApi::PostAPI_UploadScreenshot(42); }, BASE + "assets/42/shared"},
        {"getAPI_ReportError", [] { return RestApi::getAPI_ReportError(); }, BASE + "analytics/error/report" + Q},
        // kept for the catalogue
        {"getAPI_openRandomChest", [] { return RestApi::getAPI_openRandomChest(); }, BASE + "rewards/open/box" + Q},
        {"GetAPI_StartCurrentChapter", [] { return RestApi::GetAPI_StartCurrentChapter(); },
         BASE + "chapters/current/start"},
        {"getAPI_GetChaptersList", [] { return RestApi::getAPI_GetChaptersList(); },
         BASE + "avatars/current/chapters" + Q},
        {"postAPI_PostReportDetails", [] { return RestApi::postAPI_PostReportDetails(); },
         BASE + "reports/translations" + Q},
        {"getAPI_GetOurGameList", [] { return RestApi::getAPI_GetOurGameList(); },
         BASE + "promote/current/games/all" + Q},
        {"getAPI_checkDailyReward", [] { return RestApi::getAPI_checkDailyReward(); },
         BASE + "rewards/current/daily" + Q},
        {"getAPI_openDailyRewardVideoWatched", [] { return RestApi::getAPI_openDailyRewardVideoWatched(); },
         BASE + "avatars/current/video/static/rewards" + Q},
        {"getAPI_checkRandomChest", [] { return RestApi::getAPI_checkRandomChest(); }, BASE + "rewards" + Q},
        {"getAPI_openRandomChestVideoWatched", [] { return RestApi::getAPI_openRandomChestVideoWatched(); },
         BASE + "avatars/current/videoRewards/multiple" + Q},
        {"getAPI_likeOrDislikeChapterEnd", [] { return RestApi::getAPI_likeOrDislikeChapterEnd(1); },
         BASE + "chapters/current/like/1" + Q},
        {"getAPI_ReportAnalytics", [] { return RestApi::getAPI_ReportAnalytics(); }, BASE + "analytics/report/ads" + Q},
    };
    // EXPECT_EQ does not stop the loop, so a single run lists every address that is off.
    for (const auto& c : cases) EXPECT_EQ(c.build(), c.expected) << c.name;
}

// Ids go into the path as signed numbers: -3 is neither turned down nor wrapped to a large
// unsigned value.
TEST_F(RestApiTest, NegativeIdsAreWrittenInDecimal) {
    EXPECT_EQ(RestApi::getAPI_ChapterStart(-3), BASE + "chapters/-3/start" + Q);
}

TEST_F(RestApiTest, GuestSignInEscapesIdentifiersItDoesNotControl) {
    // Plain identifiers pass unchanged; anything that could add a query member is encoded.
    EXPECT_EQ(RestApi::getAPI_LoginGuest("38400000-8cf0-11bd-b23e-10b96e40000d", "A1_b.c~", "", ""),
              BASE +
                  "auth/guest?adId=38400000-8cf0-11bd-b23e-10b96e40000d&udid=A1_b.c~&device_id=&gameCenterId="
                  "&api=unity&version=1.2.3&api_platform=android");
    // Each argument holds a character with a meaning in addresses. Left as it is, "x&force=1"
    // would add a force member and "#frag" would turn the rest of the query into a fragment. The
    // space must become %20, not a plus sign, and the slash and question mark become %2F and %3F.
    EXPECT_EQ(RestApi::getAPI_LoginGuest("x&force=1", "a b", "#frag", "g/1?"),
              BASE +
                  "auth/guest?adId=x%26force%3D1&udid=a%20b&device_id=%23frag&gameCenterId=g%2F1%3F"
                  "&api=unity&version=1.2.3&api_platform=android");
}

// Shows that settings are asked for anew with each address and not kept from the first one, so a
// language switch takes effect at the next call.
TEST_F(RestApiTest, AddressesFollowTheCurrentSettings) {
    std::string language = "en";
    // The source captures language by reference, which lets the test change it from outside; the
    // source must therefore not be called once this test has returned.
    RestApi::SetSettingsSource([&language] {
        return RestApi::Settings{"http://127.0.0.1:8080", "d", language, "9", "android"};
    });
    EXPECT_EQ(RestApi::getAPI_GetPictureList(),
              "http://127.0.0.1:8080/en/game/d/collections?api=unity&version=9&api_platform=android");
    // Only the variable changes, the source is not installed again; still the path moves from /en/
    // to /de/.
    language = "de";
    EXPECT_EQ(RestApi::getAPI_GetPictureList(),
              "http://127.0.0.1:8080/de/game/d/collections?api=unity&version=9&api_platform=android");
    // Removes the source while language is still alive.
    RestApi::SetSettingsSource(nullptr);
    // Without a source the settings are empty, and the values from SetUp do not come back. Only
    // the fixed parts are left: empty address, slash, empty language, "/game/", empty game, slash.
    EXPECT_EQ(RestApi::getAPIURL(), "//game//");
}
