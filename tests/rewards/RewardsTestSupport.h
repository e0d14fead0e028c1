#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>

#include "ChildProcess.h"
#include "app/BackStackManager.h"
#include "app/GameData.h"
#include "app/LocalizationManager.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "cache/AssetCache.h"
#include "net/ClientServerManager.h"
#include "net/NetTestSupport.h"
#include "net/RestApi.h"
#include "platform/sdk/AdvertPanel.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/sdk/RewardCallback.h"
#include "rewards/DeviceDate.h"
#include "rewards/MediationManager.h"

namespace QuilloraTest {

// The real interface signed in as a fresh guest on the real reference server (one per test
// suite, with its test clock), an asset cache, and the advert stand-in with one rewarded unit.
class RewardsTest : public NetTest {
protected:
    // 20000 days of 86400 seconds are 1728000000, a whole number of days and so a midnight; tests
    // add hours to it.
    static constexpr std::int64_t DAY0 = 20000LL * 86400;  // a UTC midnight
    // Shared by the server and the advert stand-in, which confirms watched videos to it.
    static constexpr const char* CALLBACK_KEY = "rewards-test-callback-key";

    static void SetUpTestSuite() {
#ifdef QUILLORA_SERVER_BIN
        // Set before the server is started, because a child process gets its environment at that
        // moment.
        setenv(Platform::RewardCallback::ENV_KEY, CALLBACK_KEY, 1);
        // The process number keeps test programs that run side by side apart, and clearing the
        // folder first removes what an earlier process with the same number left.
        serverDir = std::filesystem::temp_directory_path() / ("quillora-rewards-server-" + std::to_string(::getpid()));
        std::filesystem::remove_all(serverDir);
        std::filesystem::create_directories(serverDir);
        server = std::make_unique<ChildProcess>();
        // Port 0 lets the system choose a free port, so the address is known only from the
        // server's own output. If the start fails, `address` stays empty.
        if (!server->Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (serverDir / "q.db").string(), "--content",
                            std::string(QUILLORA_SOURCE_DIR) + "/server/content", "--test-clock"}))
            return;
        std::optional<std::string> line;
        const std::string prefix = "listening on ";
        // Passes over other output until a line begins with the prefix, and also ends when
        // ReadLine has nothing more to give. The 13 characters of the prefix are then cut off,
        // which leaves the bare address.
        while ((line = server->ReadLine(20)) && line->rfind(prefix, 0) != 0) {}
        if (line) address = line->substr(prefix.size());
#endif
    }
    static void TearDownTestSuite() {
        unsetenv(Platform::RewardCallback::ENV_KEY);
        // The server is stopped before its folder is removed, as its database lies in there. The
        // error code keeps a failed removal from throwing.
        if (server) server->Stop();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(serverDir, ec);
    }

    void SetUp() override {
        NetTest::SetUp();
        if (address.empty()) GTEST_SKIP() << "the reference server is not part of this build";
        // The server's clock is set before the sign-in, so the guest's account already begins at
        // the test's time.
        SetServerClock(DAY0 + 10 * 3600);
        deviceNow = std::chrono::system_clock::from_time_t(static_cast<std::time_t>(DAY0 + 10 * 3600));
        Quillora::Helpers::DeviceDate::SetClockForTests([this] { return deviceNow; });
        BuildShell(address);
        ASSERT_NE(Quillora::Helpers::AssetCache::Create(nullptr), nullptr);
        Platform::AdvertSdk::Instance().Reset();
        SignInAsGuest();
    }
    // Also runs after SetUp has skipped the test, so nothing here relies on the shell or on a
    // signed-in user.
    void TearDown() override {
        Platform::AdvertPanel::CloseCurrent(false);
        Platform::AdvertSdk::Instance().Reset();
        // The clock refers to this fixture's `deviceNow` and has to go before the fixture does.
        Quillora::Helpers::DeviceDate::SetClockForTests(nullptr);
        NetTest::TearDown();
    }

    void SetServerClock(std::int64_t now) {
        httplib::Client c(address);
        // For ten o'clock on DAY0 the body is {"now":1728036000}. The server stays at a time set
        // by an earlier test until it is told another, hence the call in each SetUp.
        auto r = c.Post("/__test/clock", "{\"now\":" + std::to_string(now) + "}", "application/json");
        ASSERT_TRUE(r && r->status == 200);
    }

    // `pump` runs frames until its condition holds (default: this test's own frames).
    using Pump = std::function<bool(const std::function<bool()>&)>;
    // Two calls one after the other, login and then configuration, each waited for with `pump`. A
    // test with its own engine passes its own loop, because the fixture's frames would not move
    // that engine.
    void SignInAsGuest(Pump pump = nullptr) {
        if (!pump) pump = [this](const std::function<bool()>& done) { return PumpUntil(done, 20); };
        static int n = 0;
        // Process number and counter together make a new device for each call, so the server has
        // no earlier progress for this guest.
        const std::string udid = "rewards-" + std::to_string(::getpid()) + "-" + std::to_string(++n);
        auto request = std::make_shared<Quillora::Api::CSRequestHelper>(
            Quillora::Api::RestApi::getAPI_LoginGuest("ad-" + udid, udid, "device-" + udid, ""), "POST");
        bool done = false;
        Quillora::Api::ClientServerManager::SendServerCall(
            request, Quillora::Api::ClientServerManager::TextCallback([&](const std::string& text) {
                Quillora::LoginResponse::RootObject login;
                // A failed check leaves just this callback, so `done` stays false and the wait
                // below fails too, which ends the sign-in.
                ASSERT_TRUE(Quillora::Api::ClientServerManager::ParseResponse(text, login)) << text;
                ASSERT_TRUE(root->gameData->SetLoggedState(login)) << text;
                done = true;
            }),
            true, false);
        ASSERT_TRUE(pump([&] { return done; }));
        // The texts of the current language and the remote configuration, as start-up loads them.
        Quillora::Localization::LocalizationManager::Instance().LoadDictionary();
        bool configured = false;
        Quillora::Api::ClientServerManager::SendServerCall(
            std::make_shared<Quillora::Api::CSRequestHelper>(Quillora::Api::RestApi::getAPI_BigConfiguration(), "GET"),
            Quillora::Api::ClientServerManager::TextCallback([&](const std::string& text) {
                Quillora::ConfigBig::RootObject config;
                ASSERT_TRUE(Quillora::Api::ClientServerManager::ParseResponse(text, config)) << text;
                root->gameData->SetBigConfig(std::move(config));
                configured = true;
            }),
            true, false);
        ASSERT_TRUE(pump([&] { return configured; }));
    }

    // Rewarded videos: with `fill` the stand-in loads one; without, none is ever available.
    void Adverts(bool fill) {
        Platform::AdvertSdk::Behaviour b;
        b.fill = fill ? Platform::AdvertSdk::Fill::Fill : Platform::AdvertSdk::Fill::NoFill;
        // The behaviour is set before the load is requested, so that the first load already
        // follows it.
        Platform::AdvertSdk::Instance().SetBehaviourOverride(b);
        Quillora::ConfigBig::Mediation m;
        m.admob.android.appId = "app";
        m.admob.android.rewardVideo_top = "rewarded-top";
        auto& mediation = Quillora::MediationManager::Instance();
        mediation.Init(&m);
        mediation.RequestRewardedVideoLoad();
        SettleAdverts();
    }
    void SettleAdverts() {
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(Platform::AdvertSdk::Instance().WaitIdle());
            NetFrame();
        }
        Settle();
    }
    // Plays the open advert to its reward, or closes it early.
    void WatchVideo(bool toTheEnd) {
        auto* panel = Platform::AdvertPanel::Current();
        ASSERT_NE(panel, nullptr) << "no advert is showing";
        // Without `toTheEnd` the countdown is not waited for, and the panel is closed below while
        // it is still running.
        if (toTheEnd)
            while (!panel->CountdownDone()) Frame();
        SettleAdverts();
        // Fetched again because the panel may have closed itself during the frames above, which
        // would leave `panel` pointing at nothing.
        if (auto* still = Platform::AdvertPanel::Current()) still->Close();
        SettleAdverts();
    }

    int Energy() const { return root->gameData->EnergyDaily; }
    int Coins() const { return root->gameData->Coins; }
    // The last request whose address contains `part`.
    std::string Last(const std::string& part) const {
        // Searches from the newest entry back and gives an empty string when nothing matches.
        // Entries have the form "METHOD address", so `part` can include the method.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->find(part) != std::string::npos) return *it;
        return "";
    }
    int Requests(const std::string& part) const {
        int n = 0;
        for (const auto& u : sent)
            if (u.find(part) != std::string::npos) ++n;
        return n;
    }
    // Requests are noted from this call on, so a test calls it before the step it wants to look
    // at; the sign-in in SetUp is then not in the list.
    void RecordRequests() {
        Quillora::Api::ClientServerManager::attemptObserver =
            [this](const Quillora::Api::CSRequestHelper& r, int, const Platform::HttpResponse&,
                   Quillora::Api::ClientServerManager::Judgement) { sent.push_back(r.Method + " " + r.Uri); };
    }

    // Static, because the server outlives the single test; `inline` allows the definition in a
    // header that several test files include.
    static inline std::unique_ptr<ChildProcess> server;
    static inline std::filesystem::path serverDir;
    static inline std::string address;
    // The device's date, read anew at each question. It is separate from the server's clock, so a
    // test that lets time pass moves both.
    std::chrono::system_clock::time_point deviceNow;
    std::vector<std::string> sent;
};

}  // namespace QuilloraTest
