#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/sdk/SdkWorker.h"

namespace Platform {

// Stand-in for the platform's games services: a player id that stays the same on this
// device, and leaderboards and achievements kept in the stored preferences. Sign-in and
// reports run on the SDK's thread; their callbacks arrive on the main thread. Showing a
// leaderboard or the achievements opens the service's sheet with what is stored.
//   environment QUILLORA_GAMES_SIGNIN=fail  makes every sign-in fail (a device without the
//   service); otherwise it succeeds.
class GamesServicesSdk {
public:
    static constexpr const char* ENV_SIGNIN = "QUILLORA_GAMES_SIGNIN";
    static constexpr const char* PREF_PLAYER_ID = "_games_standin_player_id";
    static constexpr const char* PREF_SCORES = "_games_standin_scores";
    static constexpr const char* PREF_ACHIEVEMENTS = "_games_standin_achievements";

    static GamesServicesSdk& Instance();

    void Activate(bool debugLog);
    bool IsActivated() const;
    bool IsSignedIn() const;
    std::string PlayerId() const;    // "" until signed in
    std::string PlayerName() const;  // "" until signed in
    void SignIn(std::function<void(bool)> done);
    void ReportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> done);
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done);
    void ShowLeaderboard(const std::string& leaderboardId);
    void ShowAchievements();
    void SetPopupsOnTop(bool top) { popupsOnTop_ = top; }

    std::map<std::string, std::int64_t> Scores() const;
    std::map<std::string, double> Achievements() const;
    SdkWorker& Worker() { return worker_; }
    void Reset();

private:
    mutable std::mutex mutex_;
    bool activated_ = false;
    bool debugLog_ = false;
    bool signedIn_ = false;
    bool popupsOnTop_ = false;
    std::string playerId_;
    SdkWorker worker_;
};

}  // namespace Platform
