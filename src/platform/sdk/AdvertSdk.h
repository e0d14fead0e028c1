#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/AdRequest.h"

namespace Platform {

class RewardedVideoAd;
class InterstitialAd;

// Our own advert SDK: rewarded videos and interstitials that show a full-screen advert panel
// (AdvertPanel) without any network. Like a real advert SDK it reports every event — loaded,
// failed, opening, rewarded, closed — on a thread of its own, so the game must hand those
// callbacks to its main thread itself.
//
// How loads end is a setting, read at every load:
//   environment  QUILLORA_ADS=fill|nofill|error       (wins over the preference)
//                QUILLORA_ADS_FAIL_UNITS=unitA,unitB  (loads of these units fail with an error)
//   preferences  "_ads_standin_fill" and "_ads_standin_fail_units", same values
// "fill" (the default) loads every unit; "nofill" answers every load with "No fill"; "error"
// with an internal error.
class AdvertSdk {
public:
    enum class Fill { Fill, NoFill, Error };

    struct Behaviour {
        Fill fill = Fill::Fill;
        std::set<std::string> failingUnits;
        // Game seconds until a rewarded video earns its reward / an interstitial may be closed.
        float rewardedSeconds = 5.f;
        float interstitialSeconds = 3.f;
    };

    // One load as the SDK saw it, for the developer log and tests.
    struct LoadRecord {
        std::string kind;  // "rewarded" or "interstitial"
        std::string unitId;
        std::string npa;
    };

    static constexpr const char* ENV_FILL = "QUILLORA_ADS";
    static constexpr const char* ENV_FAIL_UNITS = "QUILLORA_ADS_FAIL_UNITS";
    static constexpr const char* PREF_FILL = "_ads_standin_fill";
    static constexpr const char* PREF_FAIL_UNITS = "_ads_standin_fail_units";
    // The SDK's published test units (the settings apply to them as to any unit).
    static constexpr const char* TEST_REWARDED_UNIT = "quillora-test/rewarded";
    static constexpr const char* TEST_INTERSTITIAL_UNIT = "quillora-test/interstitial";
    static constexpr const char* NO_FILL_MESSAGE = "No fill";
    static constexpr const char* ERROR_MESSAGE = "Internal error";

    static AdvertSdk& Instance();

    AdvertSdk();
    ~AdvertSdk();
    AdvertSdk(const AdvertSdk&) = delete;
    AdvertSdk& operator=(const AdvertSdk&) = delete;

    void Initialize(const std::string& appId);
    bool IsInitialized() const;
    std::string AppId() const;

    // The SDK's one shared rewarded-video object.
    RewardedVideoAd& RewardedVideo();
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);

    // The settings above; an override (tests, developer tools) replaces them.
    Behaviour CurrentBehaviour() const;
    void SetBehaviourOverride(std::optional<Behaviour> behaviour);
    static std::optional<Fill> ParseFill(const std::string& text);

    // --- the SDK's own thread ---
    void PostToSdkThread(std::function<void()> job);
    // Blocks until every job posted so far has run (tests); false on time-out.
    bool WaitIdle(double timeoutSeconds = 5.0);
    std::thread::id SdkThreadId() const;

    void RecordLoad(LoadRecord record);
    std::vector<LoadRecord> LoadHistory() const;
    void ClearLoadHistory();

    // Back to a fresh SDK: not initialised, no override, no loaded video, empty history.
    void Reset();

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;

    bool initialized_ = false;
    std::string appId_;
    std::optional<Behaviour> override_;
    std::vector<LoadRecord> history_;
    std::shared_ptr<RewardedVideoAd> rewarded_;
};

}  // namespace Platform
