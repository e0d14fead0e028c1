/*
 * Provides the fixture and helpers with which tests run the dress-up shop against a real server
 * process. Set-up starts the server, reads its address, builds the shell on it, creates the screen
 * and signs a guest in; a test then calls Open before it looks at cards. The helpers find cards by
 * item id among those shown, press their buttons and run frames until things are quiet. The
 * recording services are shared with the screen through a static pointer, which is cleared at the
 * end.
 */
#pragma once

#include <optional>
#include <string>

#include "ChildProcess.h"
#include "app/BackStackManager.h"
#include "app/LoginResponse.h"
#include "cache/AssetCache.h"
#include "dressup/ButtonCloth.h"
#include "dressup/DressUpPopupScreen.h"
#include "dressup/DressUpScreen.h"
#include "net/NetTestSupport.h"
#include "net/RestApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace QuilloraTest {

// Services the shell would give the dress-up screen, recording what it is told.
struct RecordingDressUpServices : Assets::Scripts::DressUp::DressUpServices {
    // Keeps event names in the order they arrive; the second argument is not recorded.
    std::vector<std::string> events;
    int panelUpdates = 0;
    bool coins = true;
    void TrackContentEvent(const std::string& name, const std::string&) override { events.push_back(name); }
    void UpdatePanelState() override { ++panelUpdates; }
    bool IsCoinsEnabled() const override { return coins; }
};

// The real interface and the real reference server (a child process with a fresh database),
// a guest signed in, the dress-up screen and its popup built as the shell builds them.
class DressUpTest : public NetTest {
protected:
    // Given to the server at start. A test that puts the same key in its own environment can have
    // a watched video confirmed to the server.
    static constexpr const char* CALLBACK_KEY = "dressup-test-key";

    void SetUp() override {
        // Comes first because the data folder, the scene and the frame helpers used below belong
        // to the base fixture.
        NetTest::SetUp();
#ifndef QUILLORA_SERVER_BIN
        // The skip returns from this SetUp alone. A derived SetUp goes on after the call and has
        // to check IsSkipped itself.
        GTEST_SKIP() << "the reference server is not part of this build";
#else
        std::filesystem::create_directories(dir / "server");
        ASSERT_TRUE(
            serverProcess.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "server" / "quillora.db").string(),
                                 "--content", std::string(QUILLORA_SOURCE_DIR) + "/server/content", "--test-clock"},
                                {{"QUILLORA_ADS_CALLBACK_KEY", CALLBACK_KEY}}));
        std::optional<std::string> line;
        const std::string prefix = "listening on ";
        // Skips other output until the address line; a missing line ends the loop with an empty
        // optional, which the next check reports.
        while ((line = serverProcess.ReadLine(20)) && line->rfind(prefix, 0) != 0) {}
        ASSERT_TRUE(line) << "the server did not start";
        address = line->substr(prefix.size());
        BuildShell(address);
        cache = Quillora::Helpers::AssetCache::Create(nullptr);
        ASSERT_NE(cache, nullptr);
        canvas = scene->Find("/UICanvas");
        ASSERT_NE(canvas, nullptr);
        // Set before the screen is created, so that it finds its services from the start.
        Assets::Scripts::DressUp::DressUpScreen::services = &services;
        screen = Assets::Scripts::DressUp::DressUpScreen::Create(canvas, -1, canvas);
        ASSERT_NE(screen, nullptr);
        SignInAsGuest();
#endif
    }

    // The base goes first, while the services and the server still exist for whatever it shuts
    // down. The static pointer is cleared next, because the services die with the fixture, and the
    // server stops last.
    void TearDown() override {
        NetTest::TearDown();
        Assets::Scripts::DressUp::DressUpScreen::services = nullptr;
        serverProcess.Stop();
    }

    void SignInAsGuest() {
        auto request = std::make_shared<Quillora::Api::CSRequestHelper>(
            Quillora::Api::RestApi::getAPI_LoginGuest("dress-ad", "dress-udid", "dress-device", ""), "POST");
        bool done = false;
        Quillora::Api::ClientServerManager::SendServerCall(
            request, Quillora::Api::ClientServerManager::TextCallback([&](const std::string& text) {
                Quillora::LoginResponse::RootObject login;
                // An assertion here leaves just the callback. done then stays false, and the wait
                // below fails as well.
                ASSERT_TRUE(Quillora::Api::ClientServerManager::ParseResponse(text, login)) << text;
                ASSERT_TRUE(root->gameData->SetLoggedState(login)) << text;
                // Copies the balance from the login into the game data, where the tests read their
                // coins.
                if (login.session && login.session->avatar)
                    root->gameData->UpdateEnergyInfo(login.session->avatar->energy_daily,
                                                     login.session->avatar->energy_premium,
                                                     login.session->avatar->coins);
                done = true;
            }),
            true, false);
        // Also keeps done alive until the callback, which holds a reference to it, has run.
        ASSERT_TRUE(PumpUntil([&] { return done; }, 20));
    }

    // Opens the shop and waits for its first interactive frame.
    void Open() {
        Quillora::BackStackManager::Instance().PushScene(screen, true);
        // Loaded data is not enough: requests may still be running, and cards would lack their
        // pictures.
        ASSERT_TRUE(
            PumpUntil([&] { return screen->isDataLoaded && Platform::HttpClient::Instance().InFlight() == 0; }, 20));
        Settle();
    }
    void Close() {
        screen->CloseClickEvent();
        Settle();
        // Half a second more lets a closing animation end before the test reopens the shop.
        Run(0.5);
    }
    // Runs frames of a sixtieth of a second, about 30 for 0.5, then settles. Settling may run
    // further frames, so the time given is a minimum.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) NetFrame();
        Settle();
    }

    // The grid's cards that are shown, in grid order.
    std::vector<Assets::Scripts::DressUp::ButtonCloth*> Cards() const {
        std::vector<Assets::Scripts::DressUp::ButtonCloth*> out;
        for (auto& v : screen->itemGrid.spawnItemsObjects)
            if (v && v->activeSelf()) out.push_back(v->GetComponent<Assets::Scripts::DressUp::ButtonCloth>());
        return out;
    }
    std::vector<int> CardIds() const {
        std::vector<int> ids;
        for (auto* c : Cards()) ids.push_back(c->Item().id);
        return ids;
    }
    // Returns null when no shown card has the item, for example while another category is open.
    Assets::Scripts::DressUp::ButtonCloth* Card(int itemId) const {
        for (auto* c : Cards())
            if (c->Item().id == itemId) return c;
        return nullptr;
    }
    // A child that does not exist counts as not shown, so a false result does not prove that the
    // path is right.
    static bool Shown(Platform::GameObject* root, const std::string& path) {
        auto* go = root ? root->Find(path) : nullptr;
        return go && go->activeSelf();
    }
    // Taps the card of an item, as the player does.
    void TapCard(int itemId) {
        auto* card = Card(itemId);
        ASSERT_NE(card, nullptr) << itemId;
        // Goes through the button, not the click handler, so the wiring between card and screen is
        // tested too.
        card->gameObject()->GetComponent<Platform::Button>()->Press();
        Settle();
    }
    // Returns -1 for an unknown key. The index counts the clothes left after empty categories were
    // pruned.
    int ClothCategoryIndex(const std::string& key) const {
        const auto& list = screen->outfit.Clothes();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].key == key) return static_cast<int>(i);
        return -1;
    }

    ChildProcess serverProcess;
    std::string address;
    Quillora::Helpers::AssetCache* cache = nullptr;
    Platform::GameObject* canvas = nullptr;
    Assets::Scripts::DressUp::DressUpScreen* screen = nullptr;
    // The screen's static pointer refers to this member, so it has to live until TearDown clears
    // that pointer.
    RecordingDressUpServices services;
};

}  // namespace QuilloraTest
