/*
 * Launches the game against a scripted server and follows start-up from the splash screen to the
 * title or home screen, or to the stage where it stops. Each test prepares the configuration,
 * stored values or server replies before launching, then pumps frames until a screen or stage is
 * reached and checks requests, preferences and visible state. Relaunch keeps the stored data but
 * starts the request counts afresh, which is how work done once is told apart from work done at
 * each start. The last test stands alone and checks plain arithmetic.
 */
#include <filesystem>
#include <fstream>

#include "app/LocalizeFallback.h"
#include "app/UpdatePopup.h"
#include "cache/AssetCache.h"
#include "home/FeatureSwitches.h"
#include "home/StartupFixture.h"
#include "platform/ui/Button.h"

namespace QuilloraTest {
namespace {

using Stage = Quillora::UI::SplashScreen::Stage;

std::string StoredLanguageVersion() {
    return Platform::Preferences::Instance().GetString(Quillora::GameData::KEY_LANGUAGE_FILE_VERSION, "<none>");
}

TEST_F(StartupTest, FirstLaunchDownloadsTheLanguageFileAndTheNextOneDoesNot) {
    config.languageFileVersion = "3";
    Launch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_EQ(server.Count("/configuration"), 1);
    EXPECT_EQ(server.Count("/localizations/en-US/file/app.json"), 1);
    EXPECT_EQ(StoredLanguageVersion(), "3");
    // The downloaded dictionary is newer than the packed one, so it answers.
    EXPECT_EQ(Quillora::Localize("PLAY_NOW"), "Play right now");
    // The configuration was applied before the title screen filled itself.
    EXPECT_EQ(Quillora::Home::FeatureSwitches::MaxDailyEnergy(), 6);
    EXPECT_TRUE(Quillora::Home::FeatureSwitches::IsMemoriesEnabled());
    EXPECT_FALSE(Quillora::Home::FeatureSwitches::IsDressupEnabled());
    EXPECT_TRUE(Quillora::Home::FeatureSwitches::IsCoinsEnabled());
    EXPECT_TRUE(canvas->Find("TitleScreen/Bottom/BtnPlayNow")->GetComponent<Platform::Button>()->interactable);
    EXPECT_FALSE(ActiveAt("TitleScreen/BtnQuit"));

    Relaunch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    // Still 1 and not 2, because the counts restart with the launch. The configuration is
    // requested again, but its version "3" equals the stored one, so no language file is fetched.
    EXPECT_EQ(server.Count("/configuration"), 1);
    EXPECT_EQ(server.Count("/localizations/"), 0);
    EXPECT_EQ(Quillora::Localize("PLAY_NOW"), "Play right now");
}

TEST_F(StartupTest, AnAbsentLanguageFileVersionCountsAsOne) {
    // Removes the version from the configuration altogether. It is then taken as "1", which
    // differs from the "0" read when nothing is stored, so the first launch downloads. The stored
    // "1" matches on the second launch and nothing is fetched.
    config.languageFileVersion.reset();
    Launch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_EQ(server.Count("/localizations/"), 1);  // nothing stored yet reads "0"
    EXPECT_EQ(StoredLanguageVersion(), "1");
    Relaunch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_EQ(server.Count("/localizations/"), 0);
}

TEST_F(StartupTest, AFailedLanguageDownloadStopsOnTheSplashScreen) {
    config.languageFileVersion = "2";
    server.SetScript([this](const ScriptedGameServer::Request& r) {
        // Only the language file fails. The configuration still gets its normal answer, so
        // start-up reaches the language stage before it stops.
        if (r.path.find("/localizations/") != std::string::npos)
            return ScriptedGameServer::Reply{404, "nope", "text/plain"};
        return Answer(r);
    });
    Launch();
    ASSERT_TRUE(PumpUntil([&] { return Stage() == Stage::StoppedLanguageDownload; }));
    // Gives start-up time to move on by itself, so that the checks below show a lasting stop and
    // not a passing stage.
    Run(2.0);
    EXPECT_EQ(Top(), "SplashScreen");
    // The version is not recorded for a file that never arrived. Recording it would make a later
    // launch believe it already had the file.
    EXPECT_EQ(StoredLanguageVersion(), "<none>");
}

TEST_F(StartupTest, AChangedCacheVersionClearsTheAssetCacheOnce) {
    auto marker = [] { return Quillora::Helpers::AssetCache::CacheFolder() / "marker.png"; };
    // Puts a foreign file in the cache folder, whose survival shows whether the folder was
    // cleared. The folder is created first because a clear may have removed it.
    auto plant = [&] {
        std::filesystem::create_directories(marker().parent_path());
        std::ofstream(marker()) << "x";
    };
    config.appCacheVersion = "5";
    Launch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_EQ(Platform::Preferences::Instance().GetString(Quillora::GameData::KEY_APP_CACHE_VERSION), "5");

    plant();
    Relaunch();  // same version: the cache stays
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_TRUE(std::filesystem::exists(marker()));

    config.appCacheVersion = "6";
    Relaunch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_FALSE(std::filesystem::exists(marker()));
    EXPECT_EQ(Platform::Preferences::Instance().GetString(Quillora::GameData::KEY_APP_CACHE_VERSION), "6");

    // Version "6" was stored by the launch that cleared the cache, so another launch with the same
    // version must leave the new marker alone.
    plant();
    Relaunch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_TRUE(std::filesystem::exists(marker()));
}

TEST_F(StartupTest, UpdateOffers) {
    struct Case {
        const char* force;
        bool devMode;
        bool laterShown;
    };
    // Later is hidden only when the force text is "true" in any letter case and development mode
    // is off. Text such as "maybe" counts as not forced, and development mode brings Later back
    // even for "true".
    for (const Case& c : {Case{"TRUE", false, false}, Case{"false", false, true}, Case{"maybe", false, true},
                          Case{"true", true, true}}) {
        SCOPED_TRACE(std::string(c.force) + (c.devMode ? " dev" : ""));
        config.updateRequired = "1.1";
        config.updateForce = c.force;
        Launch(true, c.devMode);
        ASSERT_TRUE(PumpUntil([&] { return Stage() == Stage::UpdateOffered; }));
        auto* popup = Quillora::UI::UpdatePopup::instance.Get();
        ASSERT_TRUE(popup && popup->IsShown());
        EXPECT_TRUE(popup->btnUpdate->gameObject()->activeSelf());
        EXPECT_EQ(popup->btnLater->gameObject()->activeSelf(), c.laterShown);
        // The two buttons lead different ways: Later continues to the title screen, while Update
        // leaves start-up stopped on the splash screen.
        if (c.laterShown) {
            popup->OnLaterClickEvent();
            EXPECT_TRUE(WaitForTop("TitleScreen"));
        } else {
            popup->OnUpdateClickEvent();
            Run(2.0);
            EXPECT_EQ(Stage(), Stage::StoppedForUpdate);
            EXPECT_EQ(Top(), "SplashScreen");
        }
        EXPECT_FALSE(popup->IsShown());
        // Ends this run so that the next case starts from a new launch.
        CloseGame();
    }
}

TEST_F(StartupTest, WaitsForTheAdvertisingIdentifierBeforeAskingForTheConfiguration) {
    Launch(/*adIdArrives=*/false);
    // Three seconds cover many of the 0.2 s retries, so a configuration request sent without the
    // identifier would show up in the count.
    Run(3.0);
    EXPECT_EQ(server.Count("/configuration"), 0);
    EXPECT_EQ(Stage(), Stage::WaitingForAdvertisingId);
    EXPECT_EQ(Top(), "SplashScreen");

    Quillora::Api::AdvertisingID::OnAnswer("late-id", "");
    Run(0.25);  // the next 0.2 s retry finds it
    EXPECT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_EQ(server.Count("/configuration"), 1);
}

TEST_F(StartupTest, UnusableConfigurationsAreReportedAndStopStartUp) {
    struct Case {
        const char* body;
        const char* message;
    };
    // Each body gets one level further than the one before: an array instead of an object, an
    // object without a payload, and a payload without a game. The message names the first level
    // found missing.
    for (const Case& c :
         {Case{"[1,2]", "ERR01 rootObject==null"}, Case{R"({"status":"success"})", "ERR02 rootObject.payload==null"},
          Case{R"({"payload":{"language_file_version":"1"}})", "ERR03 rootObject.payload.game==null"}}) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> reports;
        std::mutex m;
        // The script keeps its own copy of the case but refers to reports and the mutex, which the
        // test also reads. Both sides therefore lock around each use of reports.
        server.SetScript([&, c](const ScriptedGameServer::Request& r) {
            if (r.path.find("/analytics/error/report") != std::string::npos) {
                std::lock_guard lock(m);
                reports.push_back(r.body);
            }
            // Error reports are recorded above and still fall through to Answer, so reporting
            // itself succeeds and only the configuration is unusable.
            if (r.path.ends_with("/configuration")) return ScriptedGameServer::Reply{200, c.body, "application/json"};
            return Answer(r);
        });
        Launch();
        ASSERT_TRUE(PumpUntil([&] { return Stage() == Stage::StoppedBadConfiguration; }));
        // The stage can change before the report has reached the server, so the report is waited
        // for separately.
        ASSERT_TRUE(PumpUntil([&] {
            std::lock_guard lock(m);
            return !reports.empty();
        }));
        {
            std::lock_guard lock(m);
            EXPECT_NE(reports[0].find(c.message), std::string::npos) << reports[0];
            EXPECT_NE(reports[0].find("configuration"), std::string::npos);
        }
        Run(2.0);
        EXPECT_EQ(Top(), "SplashScreen");
        // Closes the game while reports and the mutex, which the script refers to, still exist.
        CloseGame();
    }
}

TEST_F(StartupTest, AStoredSignInGoesStraightHomeAndAZeroAvatarToTheTitle) {
    StoreSignIn(11);
    Launch();
    ASSERT_TRUE(WaitForTop("HomeScreen"));
    // The home screen can be on top before its chapter request reaches the server, so the request
    // is waited for as well.
    ASSERT_TRUE(PumpUntil([&] { return server.Count("/chapters/all/grouped") == 1; }));
    Settle();
    // Other screens ask the server too at start-up: check the chapter list's own request.
    for (const auto& r : server.Requests()) {
        if (r.path.find("/chapters/all/grouped") != std::string::npos) {
            EXPECT_EQ(r.authorization, "Bearer stored-token");
        }
    }
    EXPECT_EQ(TextAt("HomeScreen/TopBar/EnergyPanel/Daily/Value"), "4/6");

    // A token alone is not enough. With avatar 0 the game goes to the title screen and does not
    // ask for the chapter list.
    StoreSignIn(0);
    Relaunch();
    EXPECT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_EQ(server.Count("/chapters/all/grouped"), 0);
}

TEST_F(StartupTest, PlayNowSignsInAsAGuestAndAnErrorKeepsTheTitle) {
    Launch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    server.SetScript([this](const ScriptedGameServer::Request& r) {
        // The reply is HTTP 200 with an error status in its body, so the failure has to be
        // recognised from the content and not from the response code.
        if (r.path.ends_with("/auth/guest"))
            return ScriptedGameServer::Reply{200, R"({"status":"error","errors":["Too many guests"],"payload":{}})",
                                             "application/json"};
        return Answer(r);
    });
    Press("TitleScreen/Bottom/BtnPlayNow");
    ASSERT_TRUE(PumpUntil([] { return Quillora::AppShell::StateJson()["popup"]["shown"].get<bool>(); }));
    auto state = Quillora::AppShell::StateJson();
    EXPECT_EQ(state["popup"]["message"], "Too many guests");
    EXPECT_EQ(Top(), "TitleScreen");
    // The loading panel must be down after the error, or the player could not press the button
    // again.
    EXPECT_FALSE(state["loading"].get<bool>());
    // The guest sign-in is expected to be the last request, which also shows that nothing else was
    // asked after the error. It carries the advertising identifier but no authorization, as nobody
    // is signed in yet.
    const auto guest = server.Requests().back();
    EXPECT_EQ(guest.method, "POST");
    EXPECT_NE(guest.query.find("adId=test-ad-id"), std::string::npos);
    EXPECT_TRUE(guest.authorization.empty());

    Frame(1.0 / 60, /*backKey=*/true);  // closes the message box
    server.SetScript([this](const ScriptedGameServer::Request& r) { return Answer(r); });
    Press("TitleScreen/Bottom/BtnPlayNow");
    ASSERT_TRUE(WaitForTop("HomeScreen"));
    Settle();
    EXPECT_EQ(Platform::SecretStore::Instance().Get(Quillora::GameData::KEY_AUTH_TOKEN).value_or(""), "guest-token");
}

TEST_F(StartupTest, PlayNowPressedTwiceSignsInOnceAndTheLoadingPanelComesDown) {
    Launch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    // Drops the start-up requests, leaving only what the two presses cause.
    server.ClearRequests();
    Press("TitleScreen/Bottom/BtnPlayNow");
    Press("TitleScreen/Bottom/BtnPlayNow");  // a double tap over a slow network
    ASSERT_TRUE(WaitForTop("HomeScreen"));
    Settle();
    // A second sign-in could still be on its way when the home screen appears. The extra second
    // lets it arrive before the count is checked.
    Run(1.0);
    EXPECT_EQ(server.Count("/auth/guest"), 1);
    EXPECT_FALSE(Quillora::AppShell::StateJson()["loading"].get<bool>());
    EXPECT_EQ(Top(), "HomeScreen");
}

TEST_F(StartupTest, BackOnTheTitleAsksBeforeQuitting) {
    Launch();
    ASSERT_TRUE(WaitForTop("TitleScreen"));
    Frame(1.0 / 60, /*backKey=*/true);
    Frame();
    auto state = Quillora::AppShell::StateJson();
    ASSERT_TRUE(state["popup"]["shown"].get<bool>());
    EXPECT_EQ(state["popup"]["title"], Quillora::Localize("EXIT_GAME_TITLE"));
    // The first press opened the question and this one answers it with No, so the box closes and
    // the game goes on.
    Frame(1.0 / 60, /*backKey=*/true);  // No
    Frame();
    EXPECT_FALSE(Quillora::AppShell::StateJson()["popup"]["shown"].get<bool>());
    EXPECT_FALSE(Platform::Application::quitRequested());

    // Asks again after the refusal, this time to be confirmed. Time then runs on before the check,
    // so the quit need not happen within the confirming call.
    Frame(1.0 / 60, /*backKey=*/true);
    Frame();
    Quillora::UI::PopupScreen::Instance->OkayClickEvent();
    Run(0.5);
    EXPECT_TRUE(Platform::Application::quitRequested());
}

TEST(TitleScreenPlacement, TheSplashPictureNeverUncoversTheCanvas) {
    using Quillora::UI::TitleScreen;
    const Platform::Vector2 portrait{720, 1280}, picture{2000, 1280};  // 2000 canvas units wide at full height
    // The last argument is the percentage of the picture's width to centre on. 50 needs no shift,
    // and 40 is a tenth of 2000 away, giving 200. At 0 the shift would be 1000, but only 640 is
    // available before an edge of the picture enters the canvas.
    EXPECT_FLOAT_EQ(TitleScreen::SplashOffset(portrait, picture, 50), 0.f);
    EXPECT_FLOAT_EQ(TitleScreen::SplashOffset(portrait, picture, 40), 200.f);
    EXPECT_FLOAT_EQ(TitleScreen::SplashOffset(portrait, picture, 0), 640.f);  // limited to (2000 - 720) / 2
    EXPECT_FLOAT_EQ(TitleScreen::SplashOffset(portrait, picture, 100), -640.f);
    // A percentage of 0 gave the largest shift in portrait, yet it gives none here.
    EXPECT_FLOAT_EQ(TitleScreen::SplashOffset({1280, 720}, picture, 0), 0.f);  // landscape
}

}  // namespace
}  // namespace QuilloraTest
