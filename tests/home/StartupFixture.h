/*
 * Starts the real interface against a scripted server and gives tests the means to drive and
 * inspect it. SetUp routes each request to the virtual Answer, Launch builds the shell, and the
 * pump methods then alternate between draining the main-thread queue and running frames until the
 * awaited state is reached. The JSON builders above the fixture supply the default answers.
 * Relaunch closes the scene and launches again with the stored data kept, so a test can follow a
 * player over several runs.
 */
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "app/BackStackManager.h"
#include "app/CustomScreen.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/PopupScreen.h"
#include "app/SplashScreen.h"
#include "app/TitleScreen.h"
#include "home/HomeEnergyPanel.h"
#include "home/HomeScreen.h"
#include "home/HomeServices.h"
#include "home/ScriptedGameServer.h"
#include "home/TapBarMenu.h"
#include "net/AdvertisingID.h"
#include "net/ErrorReporting.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SecretStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/AppShell.h"
#include "shell/ShellStartupServices.h"

namespace QuilloraTest {

// The remote configuration as the scripted server sends it.
struct ServerConfig {
    // Without a value the key is left out of the payload altogether, which is not the same as
    // sending an empty version.
    std::optional<std::string> languageFileVersion = "1";
    std::string appCacheVersion = "1";
    std::string updateRequired;
    // Sent as JSON text, "false" in quotes, not as a JSON boolean.
    std::string updateForce = "false";
    int dailyCeiling = 6;

    std::string Json() const {
        // The JSON library reads a brace list as an object only if each element is a pair that
        // starts with a string. The extra braces around the single language therefore make
        // "availables" a list of one object; dropping them would turn it into an object.
        nlohmann::json game = {
            {"updateRequired", updateRequired},
            {"updateForce", updateForce},
            {"appCacheVersion", appCacheVersion},
            {"ux",
             {{"plugins",
               {{"collect", {{"enable", true}}}, {"dressing", {{"enable", false}}}, {"dollars", {{"enable", true}}}}},
              {"player", {{"energy", {{"daily", dailyCeiling}}}}},
              {"languages",
               {{"availables", {{{"code", "en-US"}, {"shorty", "en"}, {"country", "English"}}}},
                {"default", "en-US"}}}}},
            {"app", {{"store", {{"android", {{"id", "org.quillora.test"}}}}}}}};
        nlohmann::json payload = {{"game", game},
                                  {"mediation", nlohmann::json::object()},
                                  {"ui", {{"theme", {{"popup_dialog_button_background_color", "#C8553D"}}}}}};
        if (languageFileVersion) payload["language_file_version"] = *languageFileVersion;
        return nlohmann::json({{"status", "success"}, {"errors", nlohmann::json::array()}, {"payload", payload}})
            .dump();
    }
};

// The packed English dictionary as a newer version with one text changed, as a server sends it.
inline std::string LanguageFile() {
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/assets/Resources/Languages/en-US.json");
    std::stringstream text;
    text << in.rdbuf();
    // Parsing with exceptions off yields a discarded value for bad or missing text. That is no
    // object, so the next line starts from an empty one and the result holds just the two entries
    // set below.
    nlohmann::json d = nlohmann::json::parse(text.str(), nullptr, false);
    if (!d.is_object()) d = nlohmann::json::object();
    d["TranslationVersionId"] = "999";
    d["PLAY_NOW"] = "Play right now";
    return d.dump();
}

// Yields a bare member, not a whole document: the text starts at "session": and has to be placed
// between other members of an envelope, with the commas supplied by the caller. The avatar id is
// fixed at 11.
inline std::string Session(int daily, int premium, int coins, int chapterId) {
    return R"("session":{"avatar":{"id":11,"energy_daily":)" + std::to_string(daily) + R"(,"energy_premium":)" +
           std::to_string(premium) + R"(,"coins":)" + std::to_string(coins) + R"(,"chapter_id":)" +
           std::to_string(chapterId) + "}}";
}

// Yields a complete object, unlike Session. `locked` sets only the parent lock; the price lock
// stays false. `seconds` is sent as "timestamp".
inline std::string Chapter(int id, const std::string& slug, const std::string& title, bool completed, bool canRestart,
                           bool locked, float seconds) {
    nlohmann::json c = {{"id", id},
                        {"slug", slug},
                        {"title", title},
                        {"completed", completed},
                        {"can_restart", canRestart},
                        {"locked", {{"parent", locked}, {"price", false}}},
                        {"timestamp", seconds}};
    return c.dump();
}

// The grouped chapters of a small two-season story; chapter 2 is the current one.
inline std::string GroupedChapters(bool currentCompleted = false) {
    // Chapter 2 is written twice, as the current chapter and inside its group, and both copies
    // must be built from the same arguments to agree. `currentCompleted` also sets its
    // can_restart, so a finished chapter can be replayed.
    return std::string(R"({"status":"success","errors":[],)") + Session(4, 3, 20, 2) + R"(,"payload":{"chapter":)" +
           Chapter(2, "2", "Fog Signals", currentCompleted, currentCompleted, false, 3000) +
           R"(,"items":[{"groupId":"1","groupName":"Salt and Secrets","items":[)" +
           Chapter(1, "1", "The Keeper's Letter", true, true, false, 5100) + "," +
           Chapter(2, "2", "Fog Signals", currentCompleted, currentCompleted, false, 3000) +
           R"(]},{"groupId":"2","groupName":"The Drowned Bell","items":[)" +
           Chapter(3, "3", "Low Tide", false, false, true, 0) + "]}]}}";
}

// This build's start-up services, with the device's advertising identifier answered (or not) at once.
class TestStartupServices : public Quillora::ShellStartupServices {
public:
    bool adIdArrives = true;
    void InitAdvertisingId() override {
        // The reset drops an answer left by an earlier launch; without it, a run with
        // `adIdArrives` false would still see the old identifier. The answer is given inside this
        // call, so it is there before start-up goes on.
        Quillora::Api::AdvertisingID::Reset();
        if (adIdArrives) Quillora::Api::AdvertisingID::OnAnswer("test-ad-id", "");
    }
};

// The real interface with start-up on, against a scripted game server; launches can be
// repeated on the same data folder as a player reopens the game.
class StartupTest : public AppTest {
protected:
    // These values are static and outlive a single test, so each one starts by clearing them.
    void SetUp() override {
        AppTest::SetUp();
        Quillora::Api::ErrorReporting::ResetCount();
        Quillora::Home::HomeServices::Install(nullptr);
        Quillora::Home::HomeScreen::currentChapterId = 0;
        // The lambda calls the virtual Answer, so a derived fixture changes the script just by
        // overriding it.
        server.SetScript([this](const ScriptedGameServer::Request& r) { return Answer(r); });
    }
    // Settling comes first so that late answers are delivered while the scene still exists; only
    // then is the client shut down. The services are uninstalled because the installed pointer
    // refers to a member of this fixture.
    void TearDown() override {
        Settle();
        Platform::HttpClient::Instance().Shutdown();
        Quillora::Home::HomeServices::Install(nullptr);
        Quillora::StartupServices::Install(nullptr);
        AppTest::TearDown();
    }

    // Reads `config`, `grouped` and `chapterAfterStart` at each request, so a test may change them
    // between launches or in mid-run. A path that matches no branch gets the default success
    // envelope. The numbers fit together: the grouped chapters report 4 daily energy, and starting
    // a chapter then reports 3.
    virtual ScriptedGameServer::Reply Answer(const ScriptedGameServer::Request& r) {
        ScriptedGameServer::Reply reply;
        if (r.path.ends_with("/configuration")) reply.body = config.Json();
        else if (r.path.find("/localizations/") != std::string::npos) reply.body = LanguageFile();
        else if (r.path.ends_with("/auth/guest"))
            reply.body =
                R"({"status":"success","errors":[],)" + Session(6, 2, 50, 1) +
                R"(,"payload":{"token":"guest-token","user":{"id":7,"guest":true,"username":"Guest","email":""}}})";
        else if (r.path.ends_with("/chapters/all/grouped")) reply.body = grouped;
        else if (r.path.find("/chapters/") != std::string::npos &&
                 (r.path.ends_with("/start") || r.path.ends_with("/restart")))
            reply.body =
                R"({"status":"success","errors":[],)" + Session(3, 3, 20, chapterAfterStart) + R"(,"payload":{}})";
        return reply;
    }

    // Builds the interface and lets the root start; `adIdArrives` false leaves the
    // advertising identifier unanswered.
    void Launch(bool adIdArrives = true, bool devMode = false) {
        startupServices.adIdArrives = adIdArrives;
        // Must come before Build, and must be repeated for each launch because CloseGame
        // uninstalls the services.
        Quillora::StartupServices::Install(&startupServices);
        Quillora::AppShellOptions options;
        options.runStartup = true;
        // The values are strings throughout, devMode included: it is sent as "true" or "false" in
        // quotes.
        options.configJSON = R"({"gameApi":")" + server.Address() + R"(","domain":"quillora","devMode":")" +
                             (devMode ? "true" : "false") + R"(","welcomeImageOffset":"50"})";
        options.accountServices = accountServices;
        shell = Quillora::AppShell::Build(*scene, options);
        ASSERT_TRUE(shell.ok) << shell.error;
        canvas = shell.canvas;
        Frame();
    }

    // The player closes the game and opens it again on the same device.
    void Relaunch(bool adIdArrives = true) {
        // The developer mode of the previous launch is not carried over; this launch uses the
        // default, false.
        CloseGame();
        Launch(adIdArrives);
    }
    // Everything of the run goes; the data folder stays.
    void CloseGame() {
        // Outstanding answers are delivered before their scene is destroyed. The old scene is gone
        // before the new one is created and made current, so the two never exist side by side.
        Settle();
        scene.reset();
        Quillora::Config::Reset();
        Quillora::StartupServices::Install(nullptr);
        scene = std::make_unique<Platform::Scene>();
        scene->MakeCurrent();
        // From here on Requests() and Count() cover only the next run.
        server.ClearRequests();
    }

    void NetFrame() {
        // Draining first lets an answer that has just arrived take effect in this very frame.
        Platform::MainThreadQueue::Instance().Drain();
        Frame();
    }
    // The condition is checked before any frame runs, so one that already holds costs a single
    // frame. That last frame lets the interface react to the state just reached. The limit is real
    // time, not game time, and running out of it only returns false: the caller has to assert the
    // result.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            NetFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        NetFrame();
        return true;
    }
    // Waits until no request is in flight, no callback is queued and no background work remains.
    // All three are needed, since work moves from one to the next: a finished request may still
    // have its callback waiting. The result of PumpUntil is dropped, so after five seconds the
    // test simply goes on.
    void Settle() {
        PumpUntil([] {
            auto& queue = Platform::MainThreadQueue::Instance();
            return Platform::HttpClient::Instance().InFlight() == 0 && queue.Pending() == 0 &&
                   queue.BackgroundWork() == 0;
        });
    }
    // Runs game time forward while answers keep arriving.
    void Run(double seconds) {
        // One frame for each sixtieth of a second, about 30 for Run(0.5), without sleeping in
        // between. Answers that are slower than these frames are caught by the Settle at the end.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            Platform::MainThreadQueue::Instance().Drain();
            Frame();
        }
        Settle();
    }

    // Gives an empty name when there is no manager or nothing on its stack, so WaitForTop can
    // begin polling before the first screen is up.
    std::string Top() const {
        if (!Quillora::BackStackManager::Exists()) return "";
        auto* top = Quillora::BackStackManager::Instance().PeekScene();
        return top ? top->gameObject()->name() : "";
    }
    bool WaitForTop(const std::string& name, double seconds = 5.0) {
        return PumpUntil([&] { return Top() == name; }, seconds);
    }
    // Idle is also the answer when no splash screen exists, so it does not prove that one is
    // present.
    Quillora::UI::SplashScreen::Stage Stage() const {
        auto* s = Quillora::UI::SplashScreen::instance.Get();
        return s ? s->stage : Quillora::UI::SplashScreen::Stage::Idle;
    }
    // A missing object or text component gives a marker with the path, so a failed comparison
    // names what was not found instead of crashing.
    std::string TextAt(const std::string& path) const {
        auto* go = canvas ? canvas->Find(path) : nullptr;
        auto* t = go ? go->GetComponent<Platform::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
    // False means hidden, under a hidden parent, or not there at all. A test that expects false
    // should use a path it also sees active or otherwise finds.
    bool ActiveAt(const std::string& path) const {
        auto* go = canvas ? canvas->Find(path) : nullptr;
        return go && go->activeInHierarchy();
    }
    // Calls the button directly, without a simulated touch. The ASSERTs end only this helper, so
    // after a missing button the test continues with the press not made.
    void Press(const std::string& path) {
        auto* go = canvas ? canvas->Find(path) : nullptr;
        ASSERT_NE(go, nullptr) << path;
        auto* b = go->GetComponent<Platform::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
    }

    // A sign-in stored on the device by an earlier run.
    static void StoreSignIn(int avatarId) {
        using Quillora::GameData;
        // The token goes to the secret store and the rest to the preferences, with flags kept as 0
        // or 1. Call this before Launch. User id 7 matches the one in the guest sign-in answer.
        Platform::SecretStore::Instance().Set(GameData::KEY_AUTH_TOKEN, "stored-token");
        auto& p = Platform::Preferences::Instance();
        p.SetInt(GameData::KEY_IS_GUEST, 1);
        p.SetInt(GameData::KEY_IS_EMAIL_CONFIRMED, 0);
        p.SetInt(GameData::KEY_AVATAR_ID, avatarId);
        p.SetInt(GameData::KEY_USER_ID, 7);
        p.SetString(GameData::KEY_USERNAME, "Guest");
        p.SetString(GameData::KEY_EMAIL, "");
    }

    ScriptedGameServer server;
    ServerConfig config;
    TestStartupServices startupServices;
    std::string grouped = GroupedChapters();
    // Sent as the avatar's chapter_id in the answer to a start or restart.
    int chapterAfterStart = 2;
    // Set by each successful Launch. After CloseGame it keeps its old value until the next one, so
    // no path may be looked up in between.
    Platform::GameObject* canvas = nullptr;
    Quillora::AppShellResult shell;
    // The account page's services for the next launch; empty: the shell's.
    std::shared_ptr<Quillora::Account::AccountServices> accountServices;
};

}  // namespace QuilloraTest
