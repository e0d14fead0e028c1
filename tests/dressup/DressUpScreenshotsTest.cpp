// Renders the dress-up shop headless in portrait, landscape and 20:9 against the real server,
// and keeps the pictures under <build>/shots/dressup for people to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ChildProcess.h"
#include "app/BackStackManager.h"
#include "app/GameManager.h"
#include "app/LocalizationManager.h"
#include "app/LoginResponse.h"
#include "cache/AssetCache.h"
#include "dressup/DressUpPopupScreen.h"
#include "dressup/DressUpScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/engine/Engine.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "shell/AppShell.h"

namespace QuilloraTest {
namespace {

using Assets::Scripts::DressUp::DressUpPopupScreen;
using Assets::Scripts::DressUp::DressUpScreen;

// Satisfies the screen's interface with coins switched on. Events and panel updates are dropped,
// because nothing here checks them.
struct Coins : Assets::Scripts::DressUp::DressUpServices {
    void TrackContentEvent(const std::string&, const std::string&) override {}
    void UpdatePanelState() override {}
    bool IsCoinsEnabled() const override { return true; }
};

// Plays one shopping session at the given size and writes a picture at each stage. The tag goes
// into the file names, the data folder and the guest's id, so each size has its own server
// database and account and starts with unspent coins.
void RunAll(int w, int h, const std::string& tag) {
    // The skip also returns from this function, so nothing below runs unless the variable is set.
    if (!std::getenv("QUILLORA_SCREENSHOTS")) GTEST_SKIP() << "set QUILLORA_SCREENSHOTS=1 to write the frames";
#ifndef QUILLORA_SERVER_BIN
    GTEST_SKIP() << "the reference server is not part of this build";
#else
    const auto dir = std::filesystem::path(QUILLORA_BINARY_DIR) / "shots" / "dressup";
    // A database left by an earlier run would hold items already bought, and the price popup would
    // not appear.
    std::filesystem::remove_all(dir / ("data-" + tag));
    std::filesystem::create_directories(dir / ("data-" + tag));
    ChildProcess server;
    ASSERT_TRUE(
        server.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / ("data-" + tag) / "server.db").string(),
                      "--content", std::string(QUILLORA_SOURCE_DIR) + "/server/content"}));
    std::optional<std::string> line;
    // Passes over other start-up lines. The loop also ends when no line comes, and the check below
    // then fails.
    while ((line = server.ReadLine(20)) && line->rfind("listening on ", 0) != 0) {}
    ASSERT_TRUE(line);
    // 13 is the length of "listening on ".
    const std::string address = line->substr(13);

    Platform::Engine engine(Platform::EngineOptions{.headless = true, .virtualTime = true, .width = w, .height = h});
    // These singletons outlive a single run, and several sizes can run in one process, so what the
    // last run left is cleared.
    Platform::Scheduler::Instance().Reset();
    Platform::TweenManager::Instance().Reset();
    Platform::Paths::SetDataDir(dir / ("data-" + tag));
    Platform::Preferences::Instance().Reload(dir / ("data-" + tag) / "preferences.json");
    ASSERT_TRUE(engine.Init().ok());
    Quillora::AppShellOptions o;
    // The raw string is split so that the address lands between the quotes of the JSON value.
    o.configJSON = R"({"gameApi":")" + address + R"(","domain":"quillora"})";
    o.pushPlaceholder = false;
    auto built = Quillora::AppShell::Build(engine.scene(), o);
    ASSERT_TRUE(built.ok) << built.error;
    Quillora::Localization::LocalizationManager::Instance().LoadDictionary();
    ASSERT_NE(Quillora::Helpers::AssetCache::Create(nullptr), nullptr);
    Coins services;
    DressUpScreen::services = &services;
    auto* screen = DressUpScreen::Create(built.canvas, -1, built.canvas);
    ASSERT_NE(screen, nullptr);

    // Frames advance virtual time by a sixtieth of a second, but the limit is 20 seconds of real
    // time, since the server is a separate process that answers in real time. The short sleep
    // gives it a chance to work.
    auto pump = [&](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine.AdvanceSeconds(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    // Waits for the network and the main-thread queue together, because a finished request may
    // still have work queued. The extra half second lets animations end before a picture is taken.
    auto settle = [&] {
        pump([] {
            return Platform::HttpClient::Instance().InFlight() == 0 &&
                   Platform::MainThreadQueue::Instance().Pending() == 0;
        });
        engine.AdvanceSeconds(0.5);
    };
    // Writes, for example, "popup-tall.png". A failed assertion leaves just this lambda, so the
    // session goes on to the next picture.
    auto shot = [&](const std::string& name) {
        auto written = engine.Screenshot((dir / (name + "-" + tag + ".png")).string());
        ASSERT_TRUE(written) << written.error();
    };

    auto* gm = Quillora::GameManager::Instance.Get();
    bool signedIn = false;
    auto request = std::make_shared<Quillora::Api::CSRequestHelper>(
        Quillora::Api::RestApi::getAPI_LoginGuest("shot-ad", "shot-" + tag, "shot-device", ""), "POST");
    Quillora::Api::ClientServerManager::SendServerCall(
        request, Quillora::Api::ClientServerManager::TextCallback([&](const std::string& text) {
            Quillora::LoginResponse::RootObject login;
            // Leaves signedIn false on an unreadable answer, so the wait below runs out and the
            // test stops there.
            if (!Quillora::Api::ClientServerManager::ParseResponse(text, login)) return;
            signedIn = gm->gameData->SetLoggedState(login);
            if (login.session && login.session->avatar)
                gm->gameData->UpdateEnergyInfo(login.session->avatar->energy_daily,
                                               login.session->avatar->energy_premium, login.session->avatar->coins);
        }),
        true, false);
    // The callback writes to local variables by reference, so the function waits here for it.
    ASSERT_TRUE(pump([&] { return signedIn; }));

    Quillora::BackStackManager::Instance().PushScene(screen, true);
    ASSERT_TRUE(pump([&] { return screen->isDataLoaded; }));
    settle();
    shot("outfit");

    // Looks the category up by key because its index depends on which categories were pruned.
    auto clothIndex = [&](const std::string& key) {
        const auto& list = screen->outfit.Clothes();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].key == key) return static_cast<int>(i);
        return 0;
    };
    // The click handler takes an index into the full item list, not an id, so the id is translated
    // first. An id that is not in the list clicks nothing.
    auto tap = [&](int id) {
        const auto& items = screen->outfit.Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id) screen->OnItemClick(static_cast<int>(i));
        settle();
    };
    screen->OnCategoryClothClick(clothIndex("CLOTHES_OUTERWEAR"));
    settle();
    shot("outerwear");
    tap(702);
    // Gives the popup time to finish opening before the picture.
    engine.AdvanceSeconds(0.4);
    shot("popup");
    DressUpPopupScreen::instance->OkayClickEvent();
    settle();
    shot("coat-bought");

    screen->OnCategoryBodyClick(2);
    tap(304);  // energy
    // Accepts the price if one was asked; without an open popup there is nothing to confirm.
    if (auto* popup = DressUpPopupScreen::instance.Get(); popup && popup->PopupState()) popup->OkayClickEvent();
    settle();
    // Index 1 is the eyes and index 0, further down, the skin.
    screen->OnCategoryBodyClick(1);
    tap(202);
    screen->OnCategoryBodyClick(0);
    tap(103);
    shot("skin");
    screen->OnCategoryClothClick(clothIndex("CLOTHES_ACCESSORY"));
    tap(801);
    screen->OnCategoryClothClick(clothIndex("CLOTHES_TOP"));
    tap(405);
    shot("combination");
    screen->OnAvatarClick();
    engine.AdvanceSeconds(1.0);
    shot("zoom");
    // The services object is local to this function, so the static pointer must not outlive it.
    DressUpScreen::services = nullptr;
    // The client stops before the server, so no request is left talking to a process that has
    // gone.
    Platform::HttpClient::Instance().Shutdown();
    server.Stop();
#endif
}

TEST(DressUpScreenshotsTest, Portrait720x1280) { RunAll(720, 1280, "portrait"); }
TEST(DressUpScreenshotsTest, Landscape1280x720) { RunAll(1280, 720, "landscape"); }
TEST(DressUpScreenshotsTest, Tall1080x2400) { RunAll(1080, 2400, "tall"); }

}  // namespace
}  // namespace QuilloraTest
