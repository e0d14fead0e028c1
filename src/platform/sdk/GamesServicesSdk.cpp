/*
 * Sign-in, score and progress jobs run on worker_, read or update values in Preferences, and hand
 * their result back through OnMain. mutex_ guards the activation and sign-in state, while scores
 * and achievements live only in Preferences as JSON text. The calls build on each other: a sign-in
 * succeeds only after Activate, and a report only after a successful sign-in.
 */
#include "platform/sdk/GamesServicesSdk.h"

#include <sodium.h>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/SdkDialogPanel.h"
#include "platform/storage/Preferences.h"

namespace Platform {

namespace {
// The callback is optional; without one nothing is posted.
void OnMain(std::function<void(bool)> done, bool ok) {
    if (done) MainThreadQueue::Instance().Post([done, ok] { done(ok); });
}
// Missing, malformed or non-object text gives an empty object, so callers can index the result by
// key.
nlohmann::json Stored(const char* key) {
    auto j = nlohmann::json::parse(Preferences::Instance().GetString(key, "{}"), nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}
}  // namespace

GamesServicesSdk& GamesServicesSdk::Instance() {
    static GamesServicesSdk sdk;
    return sdk;
}

void GamesServicesSdk::Activate(bool debugLog) {
    std::lock_guard lock(mutex_);
    activated_ = true;
    debugLog_ = debugLog;
}

bool GamesServicesSdk::IsActivated() const {
    std::lock_guard lock(mutex_);
    return activated_;
}

bool GamesServicesSdk::IsSignedIn() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
}

std::string GamesServicesSdk::PlayerId() const {
    std::lock_guard lock(mutex_);
    return signedIn_ ? playerId_ : std::string();
}

std::string GamesServicesSdk::PlayerName() const {
    std::lock_guard lock(mutex_);
    // Shows the last four characters of the id, so g0123456789abcdef becomes "Player cdef"; a
    // shorter id is used whole.
    return signedIn_ ? "Player " + playerId_.substr(playerId_.size() > 4 ? playerId_.size() - 4 : 0) : std::string();
}

void GamesServicesSdk::SignIn(std::function<void(bool)> done) {
    worker_.Post([this, done] {
        const char* env = std::getenv(ENV_SIGNIN);
        // Activation is tested when the job runs, not when SignIn is called.
        bool ok = IsActivated() && !(env && std::string(env) == "fail");
        if (ok) {
            auto& prefs = Preferences::Instance();
            std::string id = prefs.GetString(PREF_PLAYER_ID, "");
            // The id is made once and then read back from Preferences. Eight random bytes become
            // 16 hex digits, with a 17th place in the buffer for the terminating null; the leading
            // g makes the id 17 characters long.
            if (id.empty()) {
                unsigned char raw[8];
                randombytes_buf(raw, sizeof raw);
                char hex[17];
                sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
                id = std::string("g") + hex;
                prefs.SetString(PREF_PLAYER_ID, id);
            }
            // Taken only now, because IsActivated above locks the same non-recursive mutex.
            std::lock_guard lock(mutex_);
            playerId_ = id;
            signedIn_ = true;
        }
        OnMain(done, ok);
    });
}

void GamesServicesSdk::ReportScore(const std::string& board, std::int64_t score, std::function<void(bool)> done) {
    worker_.Post([this, board, score, done] {
        // A refused report still answers its callback, with false.
        if (!IsSignedIn() || board.empty()) return OnMain(done, false);
        auto scores = Stored(PREF_SCORES);
        // A leaderboard keeps each player's best.
        if (!scores.contains(board) || scores[board].get<std::int64_t>() < score) scores[board] = score;
        // A score that is not a new best also reports success: with 500 stored, 300 leaves 500 in
        // place and 700 replaces it.
        Preferences::Instance().SetString(PREF_SCORES, scores.dump());
        OnMain(done, true);
    });
}

void GamesServicesSdk::ReportProgress(const std::string& achievement, double progress, std::function<void(bool)> done) {
    worker_.Post([this, achievement, progress, done] {
        if (!IsSignedIn() || achievement.empty()) return OnMain(done, false);
        auto all = Stored(PREF_ACHIEVEMENTS);
        // Stored progress is replaced only by a higher value and is capped at 100: with 40 stored,
        // 25 changes nothing and 150 stores 100.
        if (!all.contains(achievement) || all[achievement].get<double>() < progress)
            all[achievement] = std::min(progress, 100.0);
        Preferences::Instance().SetString(PREF_ACHIEVEMENTS, all.dump());
        OnMain(done, true);
    });
}

void GamesServicesSdk::ShowLeaderboard(const std::string& board) {
    auto scores = Scores();
    std::string body = scores.count(board) ? PlayerName() + ": " + std::to_string(scores[board]) : "No score yet.";
    SdkDialogPanel::Open({"Games services (stand-in)", "Leaderboard " + board, body, "Done", "Close"}, nullptr);
}

void GamesServicesSdk::ShowAchievements() {
    std::string body;
    // The cast drops the fraction, so 99.9 is shown as 99 %.
    for (auto& [id, p] : Achievements()) body += id + ": " + std::to_string(static_cast<int>(p)) + " %\n";
    SdkDialogPanel::Open(
        {"Games services (stand-in)", "Achievements", body.empty() ? "None yet." : body, "Done", "Close"}, nullptr);
}

std::map<std::string, std::int64_t> GamesServicesSdk::Scores() const {
    std::map<std::string, std::int64_t> out;
    // Kept in a named variable because items() only refers to the object, and a temporary would be
    // gone before the loop ran.
    const auto stored = Stored(PREF_SCORES);
    for (auto& [k, v] : stored.items())
        if (v.is_number_integer()) out[k] = v.get<std::int64_t>();
    return out;
}

std::map<std::string, double> GamesServicesSdk::Achievements() const {
    std::map<std::string, double> out;
    // Named for the same reason as in Scores; entries that are not numbers are left out, since get
    // would throw on a string.
    const auto stored = Stored(PREF_ACHIEVEMENTS);
    for (auto& [k, v] : stored.items())
        if (v.is_number()) out[k] = v.get<double>();
    return out;
}

void GamesServicesSdk::Reset() {
    // Comes before the lock, because the worker's jobs take mutex_ too and could not finish while
    // it was held here. The stored id, scores and achievements are kept, so the next sign-in gives
    // the same player.
    worker_.WaitIdle();
    std::lock_guard lock(mutex_);
    activated_ = false;
    signedIn_ = false;
    playerId_.clear();
}

}  // namespace Platform
