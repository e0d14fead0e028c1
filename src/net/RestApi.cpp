/*
 * Builds endpoint addresses from a snapshot of the settings: base address, then path, then query.
 * The settings come from one process-wide source function guarded by a mutex, which GetSettings
 * copies and then calls for each address. Plain endpoints go through WithQ, which appends the
 * common query, or NoQuery, which leaves it out; those that need their parameters in another order
 * assemble the string themselves. No address is cached, so a new source shows in the next one
 * built.
 */
#include "net/RestApi.h"

#include <mutex>
#include <utility>

namespace Quillora::Api {

namespace {

// The mutex and the source are function-local statics, created on first use, so a call made during
// another file's static initialisation still finds them ready.
std::mutex& SettingsMutex() {
    static std::mutex m;
    return m;
}

std::function<RestApi::Settings()>& SettingsSource() {
    // Until a source is installed, addresses are built from default Settings: platform "android"
    // and the other fields empty.
    static std::function<RestApi::Settings()> source = [] { return RestApi::Settings{}; };
    return source;
}

// The common query: "?api=unity&version=" + version + "&api_platform=" + platform.
std::string Q(const RestApi::Settings& s) {
    // Opens with "?", so it must follow a path that has no query yet; further parameters are
    // appended after it with "&".
    return "?api=unity&version=" + s.appVersion + "&api_platform=" + s.platform;
}

std::string Base(const RestApi::Settings& s) { return s.gameApiAddress + "/" + s.language + "/game/" + s.domain + "/"; }

// Base + path + common query.
std::string WithQ(const std::string& path) {
    // One snapshot serves both the base and the query, so a change of settings between the two
    // cannot mix old and new values in one address.
    auto s = RestApi::GetSettings();
    return Base(s) + path + Q(s);
}

std::string NoQuery(const std::string& path) { return Base(RestApi::GetSettings()) + path; }

// Booleans travel as 1 or 0; the animated parameter of getAPI_ChapterAnswer is the exception.
const char* Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

void RestApi::SetSettings(Settings settings) {
    // The lambda owns the values and returns a copy on each call; installing it replaces an
    // earlier source entirely.
    SetSettingsSource([settings = std::move(settings)] { return settings; });
}

void RestApi::SetSettingsSource(std::function<Settings()> source) {
    std::lock_guard lock(SettingsMutex());
    // An empty function is swapped for one giving default settings, because GetSettings calls the
    // source without a check and an empty std::function throws when called.
    SettingsSource() = source ? std::move(source) : [] { return Settings{}; };
}

RestApi::Settings RestApi::GetSettings() {
    std::function<Settings()> source;
    {
        // Only the copy is made under the lock. The source itself runs after the release, so it
        // may call back into RestApi without a deadlock. It can therefore run on several threads
        // at once, and may still be running after it has been replaced.
        std::lock_guard lock(SettingsMutex());
        source = SettingsSource();
    }
    return source();
}

std::string RestApi::getAPIURL() { return Base(GetSettings()); }
std::string RestApi::getPlatform() { return GetSettings().platform; }

std::string RestApi::EscapeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so a byte such as 0xC3 gives c >> 4 = 12; with a signed char the index into hex
    // could be negative.
    for (unsigned char c : value) {
        // Spelled out as ASCII ranges, so the result does not depend on the locale as isalnum
        // would.
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // "&" is 0x26, so the digits are hex[2] and hex[6], giving "%26". Escaping works on
            // bytes: a two-byte UTF-8 character becomes two escapes.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// --- start-up and accounts ---

std::string RestApi::getAPI_BigConfiguration() {
    auto s = GetSettings();
    // The platform goes out twice, as api_platform and as platform.
    return Base(s) + "configuration?version=" + s.appVersion + "&api=unity&api_platform=" + s.platform +
           "&platform=" + s.platform;
}

std::string RestApi::getAPI_LoginGuest(const std::string& adId, const std::string& udid, const std::string& deviceId,
                                       const std::string& gameCenterId) {
    auto s = GetSettings();
    // An empty identifier still sends its name, as in "&udid=&device_id=".
    return Base(s) + "auth/guest?adId=" + EscapeQueryValue(adId) + "&udid=" + EscapeQueryValue(udid) +
           "&device_id=" + EscapeQueryValue(deviceId) + "&gameCenterId=" + EscapeQueryValue(gameCenterId) +
           "&api=unity&version=" + s.appVersion + "&api_platform=" + s.platform;
}

std::string RestApi::getAPI_quilloraUserLogin(bool force) {
    auto s = GetSettings();
    // The force flag sits between version and api_platform, which WithQ cannot do.
    return Base(s) + "auth/basic?api=unity&version=" + s.appVersion + "&force=" + Flag(force) +
           "&api_platform=" + s.platform;
}

std::string RestApi::getAPI_FbLoginUser() { return WithQ("auth/facebook"); }

std::string RestApi::getAPI_FbRegisterUser(bool force) {
    auto s = GetSettings();
    return Base(s) + "users/facebook/guest?api=unity&version=" + s.appVersion + "&force=" + Flag(force) +
           "&api_platform=" + s.platform;
}

std::string RestApi::getAPI_recoverPassword() { return WithQ("auth/basic/password"); }
std::string RestApi::getAPI_deleteAuth_Logout() { return WithQ("auth/basic"); }
std::string RestApi::getAPI_GetUserName(int avatarId) {
    return WithQ("avatars/" + std::to_string(avatarId) + "/username");
}
// Gives the same address as getAPI_GetUserName for the same avatar, so only the caller's method
// and body set the two requests apart.
std::string RestApi::postAPI_PostUpdateUserName(int avatarId, const std::string& /*name*/) {
    return WithQ("avatars/" + std::to_string(avatarId) + "/username");
}
std::string RestApi::getAPI_deleteAccountThisGame() { return WithQ("avatars/current/games/current"); }
std::string RestApi::getAPI_deleteAccountAllGames() { return WithQ("avatars/current/games/all"); }
std::string RestApi::getAPI_deleteAvatarsCurrentCache() { return WithQ("avatars/current/cache"); }

std::string RestApi::getAPI_downloadLocalization() {
    auto s = GetSettings();
    // The language occurs twice, in the base and in the path, both from the same snapshot; the
    // version is sent as v and as version.
    return Base(s) + "localizations/" + s.language + "/file/app.json?v=" + s.appVersion +
           "&api=unity&version=" + s.appVersion + "&api_platform=" + s.platform;
}

// --- chapters ---

std::string RestApi::getAPI_GetChaptersGroupList() { return WithQ("avatars/current/chapters/all/grouped"); }
std::string RestApi::getAPI_ChapterStart(int chapter) {
    return WithQ("chapters/" + std::to_string(chapter) + "/start");
}
std::string RestApi::getAPI_ChapterRestart(int chapter) {
    return WithQ("chapters/" + std::to_string(chapter) + "/restart");
}

std::string RestApi::getAPI_ChapterAnswer(int answerNo, bool hasNpcAnimated) {
    auto s = GetSettings();
    // The answer number opens the query here, so the common parameters follow with "&" and Q,
    // which starts with "?", cannot be reused.
    std::string url = Base(s) + "chapters/current/answer?value=" + std::to_string(answerNo) +
                      "&api=unity&version=" + s.appVersion + "&api_platform=" + s.platform;
    // A false flag leaves the parameter out; it is not sent as "false".
    if (hasNpcAnimated) url += "&animated=true";
    return url;
}

std::string RestApi::getAPI_GetChapterAssets() { return WithQ("chapters/current/assets"); }
std::string RestApi::getAPI_chapterSMSList(int npc_id) {
    return WithQ("chapters/current/sms/" + std::to_string(npc_id));
}
// No query is attached, so a caller adding parameters has to start them with "?".
std::string RestApi::GetAPI_AddPAForRewardedVideo() { return NoQuery("rewards/current/chapter"); }

// --- rewards ---

std::string RestApi::GetAPI_GetCalendarData(int avatarId) {
    return WithQ("rewards/" + std::to_string(avatarId) + "/calendar");
}
std::string RestApi::getAPI_openDailyReward(int avatarId, bool isVideoWatched) {
    // WithQ has already opened the query, so the extra parameter joins with "&", ending in
    // "&rewardVideo=1" for a watched video.
    return WithQ("avatars/" + std::to_string(avatarId) + "/connectRewards") + "&rewardVideo=" + Flag(isVideoWatched);
}
std::string RestApi::GetAPI_GetNewFreePaList() { return WithQ("rewards/open/ads"); }
std::string RestApi::PutAPI_GetNewFreePaList() { return WithQ("rewards/open/ads"); }
std::string RestApi::GetAPI_GetCoinsChest(int avatarId) {
    return WithQ("rewards/" + std::to_string(avatarId) + "/coins");
}

// --- dress-up ---

std::string RestApi::getAPI_DressUp_ItemsAllShop() { return WithQ("items/all/shop"); }
std::string RestApi::getAPI_DressUp_CategoriesAllShop() { return WithQ("items/all/categories"); }
std::string RestApi::getAPI_DressUp_ItemsAlreadyBuy() { return WithQ("items/all/dressing"); }
std::string RestApi::getAPI_DressUp_GetItemAvatar() { return WithQ("items/current/avatars"); }
std::string RestApi::getAPI_DressUp_SaveDressup() { return WithQ("items/all/dressup"); }
std::string RestApi::getAPI_DressUp_BuyingItems(int item_id, bool isVideoWatched) {
    return WithQ("items/all/dressing") + "&item=" + std::to_string(item_id) + "&rewardVideo=" + Flag(isVideoWatched);
}

// --- pictures, promotion, support and sharing ---

std::string RestApi::getAPI_GetPictureList() { return WithQ("collections"); }
std::string RestApi::getAPI_GetPromoteDetails() { return WithQ("promote/current/games"); }
std::string RestApi::GetAPI_GetGameToIncentive() { return NoQuery("promote/incentive/story"); }
std::string RestApi::PostAPI_ClaimIncentive(int id) { return NoQuery("promote/incentive/story/" + std::to_string(id)); }
std::string RestApi::GetAPI_GetPromoteVideo() { return WithQ("promote/current/crossPromotion"); }
std::string RestApi::getAPI_GetFaqList() { return WithQ("contact/all/faq"); }
std::string RestApi::postAPI_PostContactDetails() { return WithQ("contact"); }
std::string RestApi::PostAPI_UploadScreenshot(int avatarId) {
    return NoQuery("assets/" + std::to_string(avatarId) + "/shared");
}
std::string RestApi::getAPI_ReportError() { return WithQ("analytics/error/report"); }

// --- kept for the server's catalogue ---

std::string RestApi::getAPI_openRandomChest() { return WithQ("rewards/open/box"); }
// Unlike getAPI_ChapterStart, this names the chapter as "current" and carries no query.
std::string RestApi::GetAPI_StartCurrentChapter() { return NoQuery("chapters/current/start"); }
std::string RestApi::getAPI_GetChaptersList() { return WithQ("avatars/current/chapters"); }
std::string RestApi::postAPI_PostReportDetails() { return WithQ("reports/translations"); }
std::string RestApi::getAPI_GetOurGameList() { return WithQ("promote/current/games/all"); }
std::string RestApi::getAPI_checkDailyReward() { return WithQ("rewards/current/daily"); }
std::string RestApi::getAPI_openDailyRewardVideoWatched() { return WithQ("avatars/current/video/static/rewards"); }
std::string RestApi::getAPI_checkRandomChest() { return WithQ("rewards"); }
std::string RestApi::getAPI_openRandomChestVideoWatched() { return WithQ("avatars/current/videoRewards/multiple"); }
// The value becomes the last path segment as given: -1 ends the path in "like/-1".
std::string RestApi::getAPI_likeOrDislikeChapterEnd(int value) {
    return WithQ("chapters/current/like/" + std::to_string(value));
}
std::string RestApi::getAPI_ReportAnalytics() { return WithQ("analytics/report/ads"); }

}  // namespace Quillora::Api
