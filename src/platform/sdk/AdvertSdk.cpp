/*
 * Stands in for an advert SDK: keeps its settings and load history, and runs posted jobs on a
 * thread of its own. PostToSdkThread queues a job, Run takes the jobs one at a time in posting
 * order and calls them without the lock, and WaitIdle waits until none is queued or running.
 * mutex_ guards the queue together with the override, the application id and the history.
 * Simulated behaviour comes from the override if set, otherwise from the environment, then from
 * stored preferences.
 */
#include "platform/sdk/AdvertSdk.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/sdk/AdvertPanel.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedVideoAd.h"
#include "platform/storage/Preferences.h"

namespace Platform {

namespace {

// Trims spaces and tabs, skips blank pieces and merges duplicates: " a, b ,,a" gives a and b.
std::set<std::string> SplitUnits(const std::string& text) {
    std::set<std::string> out;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        const auto b = piece.find_first_not_of(" \t");
        const auto e = piece.find_last_not_of(" \t");
        if (b != std::string::npos) out.insert(piece.substr(b, e - b + 1));
    }
    return out;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // A missing variable reads as an empty string, so callers cannot tell unset from empty.
    return v ? std::string(v) : std::string();
}

}  // namespace

AdvertSdk& AdvertSdk::Instance() {
    static AdvertSdk sdk;
    return sdk;
}

AdvertSdk::AdvertSdk() : rewarded_(std::make_shared<RewardedVideoAd>()) {
    // Started in the constructor's body, when the members that Run uses already exist.
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
}

AdvertSdk::~AdvertSdk() {
    {
        // Without the lock, the thread could test the flag just before it changes and then sleep
        // through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Run leaves only with an empty queue, so this waits for the jobs still outstanding.
    if (thread_.joinable()) thread_.join();
}

void AdvertSdk::Initialize(const std::string& appId) {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    appId_ = appId;
    LogInfo("advert SDK stand-in initialised for application \"" + appId + "\"");
}

bool AdvertSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::string AdvertSdk::AppId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

RewardedVideoAd& AdvertSdk::RewardedVideo() { return *rewarded_; }

std::shared_ptr<InterstitialAd> AdvertSdk::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<InterstitialAd>(unitId);
}

// Matches exactly, including case. Other text gives no value, which lets the next source decide.
std::optional<AdvertSdk::Fill> AdvertSdk::ParseFill(const std::string& text) {
    if (text == "fill") return Fill::Fill;
    if (text == "nofill") return Fill::NoFill;
    if (text == "error") return Fill::Error;
    return std::nullopt;
}

AdvertSdk::Behaviour AdvertSdk::CurrentBehaviour() const {
    {
        std::lock_guard lock(mutex_);
        // The override replaces the whole behaviour; nothing from the environment or preferences
        // is mixed in.
        if (override_) return *override_;
    }
    Behaviour b;
    const std::string envFill = Env(ENV_FILL);
    const std::string prefFill = Preferences::Instance().GetString(PREF_FILL);
    // An unrecognised environment value falls through to the preference, just as an unset one
    // does.
    if (auto f = ParseFill(envFill)) b.fill = *f;
    else if (auto p = ParseFill(prefFill)) b.fill = *p;
    const std::string envUnits = Env(ENV_FAIL_UNITS);
    // The lists are not merged: "a" in the environment and "b,c" in the preferences give only a.
    b.failingUnits = SplitUnits(envUnits.empty() ? Preferences::Instance().GetString(PREF_FAIL_UNITS) : envUnits);
    return b;
}

void AdvertSdk::SetBehaviourOverride(std::optional<Behaviour> behaviour) {
    std::lock_guard lock(mutex_);
    override_ = std::move(behaviour);
}

void AdvertSdk::PostToSdkThread(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    // Notified after the lock is released, so the woken thread need not wait for this one to let
    // go of it.
    wake_.notify_one();
}

// Returns false on timeout. A job must not call this, since busy_ stays set until that job
// returns.
bool AdvertSdk::WaitIdle(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [this] { return jobs_.empty() && !busy_; });
}

std::thread::id AdvertSdk::SdkThreadId() const { return threadId_; }

void AdvertSdk::RecordLoad(LoadRecord record) {
    // Logged before the record is moved into the history, and outside the lock.
    LogInfo("advert SDK stand-in: " + record.kind + " load for unit \"" + record.unitId + "\" (npa=" + record.npa +
            ")");
    std::lock_guard lock(mutex_);
    history_.push_back(std::move(record));
}

std::vector<AdvertSdk::LoadRecord> AdvertSdk::LoadHistory() const {
    std::lock_guard lock(mutex_);
    return history_;
}

void AdvertSdk::ClearLoadHistory() {
    std::lock_guard lock(mutex_);
    history_.clear();
}

void AdvertSdk::Reset() {
    // Comes before the lock below because WaitIdle takes mutex_ itself. Waiting first lets queued
    // jobs finish before the state they may write to is cleared.
    WaitIdle();
    AdvertPanel::CloseCurrent(false);
    std::lock_guard lock(mutex_);
    initialized_ = false;
    appId_.clear();
    override_.reset();
    history_.clear();
    // References obtained from RewardedVideo earlier belong to the old object and must be fetched
    // again.
    rewarded_ = std::make_shared<RewardedVideoAd>();
}

void AdvertSdk::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            // Stopping counts only once the queue is empty, so jobs posted earlier still run.
            if (stopping_) return;
            continue;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the removal, so WaitIdle cannot see an empty queue while this
        // job has yet to run.
        busy_ = true;
        // A job may post further jobs or record a load, and both take mutex_.
        lock.unlock();
        // Calling an empty std::function would throw, so one is skipped.
        if (job) job();
        lock.lock();
        busy_ = false;
        // If more jobs are queued by now, waiters sleep on until the last one is done.
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace Platform
