#pragma once

#include <cstdint>
#include <string>

#include "account/Listeners.h"

namespace Quillora::Social {

// The platform's games services: sign-in at start-up, the player id sent with every sign-in
// as `gameCenterId`, leaderboards and achievements. Over Platform::GamesServicesSdk, our
// stand-in that keeps its data on the device; a real service replaces it call for call.
class SocialManager {
public:
    static SocialManager& Instance();

    static inline Listeners<bool> OnAuthenticate;
    static inline Listeners<bool, std::int64_t> OnSubmitScore;
    static inline Listeners<bool, double> OnSubmitAchievement;

    void AuthenticateUser();
    bool IsUserAuthenticated() const;
    std::string GetUserID() const;
    std::string GetUsername() const;
    void ShowLeaderboard(const std::string& androidLeaderboardID);
    void ShowAchievements();
    void SubmitScore(const std::string& iOsLeaderboardID, const std::string& androidLeaderboardID, std::int64_t score);
    void SubmitAchievement(const std::string& iOsAchievementID, const std::string& androidAchievementID,
                           double progress);

private:
    void StartSignIn();
};

}  // namespace Quillora::Social
