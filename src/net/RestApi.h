#pragma once

#include <functional>
#include <string>

namespace Quillora::Api {

// The one place where the addresses of the game server's endpoints are built. Every builder
// returns the full address, query included; the caller adds method, headers and body.
// Addresses are rebuilt for every request from the current settings, so a change of
// language or configuration takes effect with the next request.
class RestApi {
public:
    // What the addresses are made of; the configuration and the language feed it.
    struct Settings {
        std::string gameApiAddress;  // e.g. "https://api.example.com", no trailing "/"
        std::string domain;          // the game's domain on the server
        std::string language;        // the current language code, e.g. "fr"
        std::string appVersion;      // the application's version string
        std::string platform = "android";
    };

    // A fixed set of values...
    static void SetSettings(Settings settings);
    // ...or a source asked at every build (the configuration and the current language).
    static void SetSettingsSource(std::function<Settings()> source);
    static Settings GetSettings();

    static std::string getAPIURL();
    static std::string getPlatform();

    // --- start-up and accounts ---
    static std::string getAPI_BigConfiguration();
    static std::string getAPI_LoginGuest(const std::string& adId, const std::string& udid, const std::string& deviceId,
                                         const std::string& gameCenterId);
    static std::string getAPI_quilloraUserLogin(bool force);
    static std::string getAPI_FbLoginUser();
    static std::string getAPI_FbRegisterUser(bool force);
    static std::string getAPI_recoverPassword();
    static std::string getAPI_deleteAuth_Logout();
    static std::string getAPI_GetUserName(int avatarId);
    // The name travels in the body, not in the address.
    static std::string postAPI_PostUpdateUserName(int avatarId, const std::string& name);
    static std::string getAPI_deleteAccountThisGame();
    static std::string getAPI_deleteAccountAllGames();
    static std::string getAPI_deleteAvatarsCurrentCache();
    static std::string getAPI_downloadLocalization();

    // --- chapters ---
    static std::string getAPI_GetChaptersGroupList();
    static std::string getAPI_ChapterStart(int chapter);
    static std::string getAPI_ChapterRestart(int chapter);
    static std::string getAPI_ChapterAnswer(int answerNo, bool hasNpcAnimated);
    static std::string getAPI_GetChapterAssets();
    static std::string getAPI_chapterSMSList(int npc_id);
    static std::string GetAPI_AddPAForRewardedVideo();

    // --- rewards ---
    static std::string GetAPI_GetCalendarData(int avatarId);
    static std::string getAPI_openDailyReward(int avatarId, bool isVideoWatched);
    static std::string GetAPI_GetNewFreePaList();
    static std::string PutAPI_GetNewFreePaList();
    static std::string GetAPI_GetCoinsChest(int avatarId);

    // --- dress-up ---
    static std::string getAPI_DressUp_ItemsAllShop();
    static std::string getAPI_DressUp_CategoriesAllShop();
    static std::string getAPI_DressUp_ItemsAlreadyBuy();
    static std::string getAPI_DressUp_GetItemAvatar();
    static std::string getAPI_DressUp_SaveDressup();
    static std::string getAPI_DressUp_BuyingItems(int item_id, bool isVideoWatched);

    // --- pictures, promotion, support and sharing ---
    static std::string getAPI_GetPictureList();
    static std::string getAPI_GetPromoteDetails();
    static std::string GetAPI_GetGameToIncentive();
    static std::string PostAPI_ClaimIncentive(int id);
    static std::string GetAPI_GetPromoteVideo();
    static std::string getAPI_GetFaqList();
    static std::string postAPI_PostContactDetails();
    static std::string PostAPI_UploadScreenshot(int avatarId);
    static std::string getAPI_ReportError();

    // --- kept for the server's catalogue; no screen calls them ---
    static std::string getAPI_openRandomChest();
    static std::string GetAPI_StartCurrentChapter();
    static std::string getAPI_GetChaptersList();
    static std::string postAPI_PostReportDetails();
    static std::string getAPI_GetOurGameList();
    static std::string getAPI_checkDailyReward();
    static std::string getAPI_openDailyRewardVideoWatched();
    static std::string getAPI_checkRandomChest();
    static std::string getAPI_openRandomChestVideoWatched();
    static std::string getAPI_likeOrDislikeChapterEnd(int value);
    static std::string getAPI_ReportAnalytics();

    // Percent-encodes everything but the unreserved characters, so that an identifier we do
    // not control cannot add or change members of a query.
    static std::string EscapeQueryValue(const std::string& value);
};

}  // namespace Quillora::Api
