/*
 * Passes sign-in, leaderboard, achievement and score requests from the game to the platform's
 * games services SDK. AuthenticateUser activates the SDK before asking it about the session, and
 * starts a sign-in only when nobody is signed in. Results come back in callbacks, which log the
 * outcome and raise the static listener lists when somebody is subscribed.
 */
#include "account/SocialManager.h"

#include "app/Config.h"
#include "platform/core/Log.h"
#include "platform/sdk/GamesServicesSdk.h"

namespace Quillora::Social {

namespace {
Platform::GamesServicesSdk& GamesSdk() { return Platform::GamesServicesSdk::Instance(); }
}  // namespace

SocialManager& SocialManager::Instance() {
    static SocialManager manager;
    return manager;
}

void SocialManager::AuthenticateUser() {
    GamesSdk().Activate(Config::IS_DEV_MODE());
    if (!GamesSdk().IsSignedIn()) StartSignIn();
}

void SocialManager::StartSignIn() {
    // Listeners hear about failures as well as successes; only the popup placement depends on
    // success.
    GamesSdk().SignIn([](bool ok) {
        Platform::LogInfo(std::string("Game Center/Google Play Services: ") + (ok ? "True" : "False"));
        if (ok) GamesSdk().SetPopupsOnTop(true);
        if (!OnAuthenticate.Empty()) OnAuthenticate.Raise(ok);
    });
}

bool SocialManager::IsUserAuthenticated() const { return GamesSdk().IsSignedIn(); }
std::string SocialManager::GetUserID() const { return GamesSdk().PlayerId(); }
std::string SocialManager::GetUsername() const { return GamesSdk().PlayerName(); }

void SocialManager::ShowLeaderboard(const std::string& id) {
    // A signed-out request turns into a sign-in and ends there: the leaderboard does not open by
    // itself afterwards, so the player has to ask again.
    if (!IsUserAuthenticated()) return StartSignIn();
    if (id.empty()) return Platform::LogInfo("Leaderboard ID isn't specified for android.");
    GamesSdk().ShowLeaderboard(id);
}

void SocialManager::ShowAchievements() {
    if (IsUserAuthenticated()) GamesSdk().ShowAchievements();
    else StartSignIn();
}

void SocialManager::SubmitScore(const std::string&, const std::string& androidId, std::int64_t score) {
    // Without a session the score is dropped, not queued, and OnSubmitScore is not raised.
    if (!IsUserAuthenticated()) return;
    GamesSdk().ReportScore(androidId, score, [score](bool ok) {
        Platform::LogInfo("score " + std::to_string(score) + " reported " + (ok ? "successfully" : "unsuccessfully"));
        if (!OnSubmitScore.Empty()) OnSubmitScore.Raise(ok, score);
    });
}

void SocialManager::SubmitAchievement(const std::string&, const std::string& androidId, double progress) {
    if (!IsUserAuthenticated()) return;
    GamesSdk().ReportProgress(androidId, progress, [androidId, progress](bool ok) {
        Platform::LogInfo("Achievement " + androidId + " recorded " + (ok ? "successfully" : "unsuccessfully"));
        if (!OnSubmitAchievement.Empty()) OnSubmitAchievement.Raise(ok, progress);
    });
}

}  // namespace Quillora::Social
