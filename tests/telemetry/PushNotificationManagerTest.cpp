/*
 * Checks that a delivered push notification opens the right screen, and that device tags reach the
 * push service. A notification goes in through the service directly or through the "push"
 * automation command, its handler is queued for the main thread, and Drain runs it there. The
 * handler's effect is then read from RecordingRoutes, which notes screens instead of opening them.
 * Tests must drain before looking at the result.
 */
#include <fstream>

#include "app/AppTestSupport.h"
#include "app/PushTags.h"
#include "platform/automation/AutomationServer.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "telemetry/PushNotificationManager.h"

namespace QuilloraTest {
namespace {

using Platform::PushNotificationSdk;
using Quillora::PushNotificationManager;

// Stands in for the game's navigation: tests set tabBar and dressUp to allow or forbid a screen
// and read the order of openings from opened.
class RecordingRoutes : public Quillora::PushRoutes {
public:
    bool TabBarExists() override { return tabBar; }
    bool IsDressUpEnabled() override { return dressUp; }
    void OpenFreeEnergy() override { opened.push_back("FREEPA"); }
    void OpenDressUp() override { opened.push_back("DRESSUP"); }
    bool tabBar = true;
    bool dressUp = false;
    std::vector<std::string> opened;
};

// The automation commands other than "push" are not used here.
class NoHost : public Platform::AutomationHost {
public:
    // Each override does nothing or returns an empty or failed result, just enough for an
    // AutomationServer to be constructed.
    void AdvanceSeconds(double) override {}
    bool RunUntil(const std::function<bool()>&, double) override { return false; }
    std::string Tap(Platform::Vector2) override { return ""; }
    void Back() override {}
    void TypeText(const std::string&) override {}
    nlohmann::json Tree() override { return nlohmann::json::array(); }
    nlohmann::json Describe(const std::string&) override { return nullptr; }
    Platform::Result<void> Screenshot(const std::string&) override { return Platform::Error{"no frame"}; }
    nlohmann::json State() override { return nlohmann::json::object(); }
    void Quit() override {}
};

// Gives each test a reset push service, fresh routes and a game root. The routes are shared with
// the manager, so a test can change the flags between deliveries.
class PushNotificationManagerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        PushNotificationSdk::Instance().Reset();
        routes = std::make_shared<RecordingRoutes>();
        PushNotificationManager::SetRoutes(routes);
        root = MakeRoot();
        Frame();
    }
    void TearDown() override {
        // Handlers still under way run while the routes are in place, before those are taken away.
        Drain();
        PushNotificationManager::SetRoutes(nullptr);
        PushNotificationSdk::Instance().Reset();
        AppTest::TearDown();
    }
    // The service answers from its own thread: wait for the handler to be queued, then run it.
    void Drain() {
        auto& q = Platform::MainThreadQueue::Instance();
        // Both counts are needed: background work may not have posted its handler yet, when
        // Pending alone would be 0. The limit of 1000 rounds with waits of 5 ms, about five
        // seconds, keeps a stuck service from hanging the test.
        for (int i = 0; i < 1000 && (q.BackgroundWork() > 0 || q.Pending() > 0); ++i) {
            q.WaitForPost(std::chrono::milliseconds(5));
            q.Drain();
        }
    }
    void Deliver(nlohmann::json data) {
        PushNotificationSdk::Instance().Deliver({"Title", "Body", std::move(data)});
        Drain();
    }

    std::shared_ptr<RecordingRoutes> routes;
    Quillora::GameManager* root = nullptr;
};

TEST_F(PushNotificationManagerTest, TappedNotificationsOpenTheirScreenOnlyWhenTheyMay) {
    PushNotificationManager::Instance().Init();
    ASSERT_TRUE(PushNotificationSdk::Instance().IsStarted());

    // The same data opens FREEPA in the first case below, so the missing AuthToken is what holds
    // it back here.
    Deliver({{"page", "FREEPA"}});
    EXPECT_TRUE(routes->opened.empty()) << "before sign-in nothing opens";

    root->gameData->AuthToken = "token";
    struct Case {
        nlohmann::json data;
        bool dressUp;
        std::vector<std::string> opened;
    };
    // DRESSUP appears twice to show that it depends on the dressUp flag. GAMEPLAY, an unknown
    // page, data without "page" and null data open nothing even with that flag on.
    const std::vector<Case> cases = {
        {{{"page", "FREEPA"}}, false, {"FREEPA"}},
        {{{"page", "DRESSUP"}}, false, {}},
        {{{"page", "DRESSUP"}}, true, {"DRESSUP"}},
        {{{"page", "GAMEPLAY"}}, true, {}},
        {{{"page", "ELSEWHERE"}}, true, {}},
        {{{"other", "FREEPA"}}, true, {}},
        {nullptr, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.dump());
        // Clearing first lets each case see its own openings alone.
        routes->opened.clear();
        routes->dressUp = c.dressUp;
        Deliver(c.data);
        EXPECT_EQ(routes->opened, c.opened);
    }
    routes->opened.clear();
    // The token is still set, leaving the tab bar as the condition under test.
    routes->tabBar = false;
    Deliver({{"page", "FREEPA"}});
    EXPECT_TRUE(routes->opened.empty()) << "without the tab bar nothing opens";
}

TEST_F(PushNotificationManagerTest, TheAutomationCommandDeliversANotification) {
    Platform::AutomationServer::AddCommand("push", &PushNotificationSdk::HandleAutomationCommand);
    NoHost host;
    Platform::AutomationServer control(host);
    // Handle takes the command as JSON text and answers with an object whose "ok" tells whether it
    // was accepted.
    auto refused = control.Handle(R"({"cmd":"push","data":{"page":"FREEPA"}})");
    EXPECT_FALSE(refused["ok"].get<bool>()) << "the service is not started yet";

    root->gameData->AuthToken = "token";
    PushNotificationManager::Instance().Init();
    auto answer = control.Handle(R"({"cmd":"push","title":"Free energy!","data":{"page":"FREEPA"}})");
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    // An accepted command has not opened anything yet; the handler runs during this drain.
    Drain();
    EXPECT_EQ(routes->opened, std::vector<std::string>{"FREEPA"});
    // Here "data" is a plain string instead of an object, and the command is refused although the
    // service is running.
    EXPECT_FALSE(control.Handle(R"({"cmd":"push","data":"FREEPA"})")["ok"].get<bool>());
}

// A tag added before Init is held back, so the service has none at first, and is passed on at the
// start. Later tags go through as well, and a repeated name replaces its value: "Kim" becomes "Kim
// B".
TEST_F(PushNotificationManagerTest, TagsSetBeforeAndAfterTheStartReachTheService) {
    Quillora::PushTags::AddTag("username", "Kim");
    EXPECT_TRUE(PushNotificationSdk::Instance().Tags().empty());
    PushNotificationManager::Instance().Init();
    Quillora::PushTags::AddTag("current_chapter_id", "2");
    Quillora::PushTags::AddTag("username", "Kim B");
    const std::map<std::string, std::string> expected = {{"username", "Kim B"}, {"current_chapter_id", "2"}};
    EXPECT_EQ(PushNotificationSdk::Instance().Tags(), expected);
    // With exceptions turned off, a missing or broken file parses to a discarded value, which
    // fails the comparison below instead of throwing.
    auto stored = nlohmann::json::parse(std::ifstream(dir / "push" / "tags.json"), nullptr, false);
    EXPECT_EQ(stored, nlohmann::json(expected)) << "the service keeps the device's tags";
}

}  // namespace
}  // namespace QuilloraTest
