// Renders the settings, options and language panels, the help and support screens and the
// memories gallery headless against the real server, in three screen shapes and three
// languages, and keeps the pictures under <build>/shots/settings for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ChildProcess.h"
#include "app/BackStackManager.h"
#include "app/Config.h"
#include "app/GameManager.h"
#include "app/LanguageTables.h"
#include "home/MemoriesInstall.h"
#include "home/PicturePageScreen.h"
#include "net/AdvertisingID.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/engine/Engine.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SecretStore.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "settings/GameOptionsScreen.h"
#include "settings/HelpScreen.h"
#include "settings/LanguageScreen.h"
#include "settings/SettingsInstall.h"
#include "settings/SettingsScreen.h"
#include "settings/SupportScreen.h"
#include "shell/AppShell.h"
#include "shell/ShellStartupServices.h"

namespace QuilloraTest {
namespace {

using namespace Quillora;

// One screen size to render. The name becomes part of the picture's file name and of the test's
// name.
struct Shape {
    int w, h;
    const char* name;
};
// GoogleTest finds this function by argument lookup and uses it to print the parameter; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

// The shell's start-up with an advertising identifier that arrives at once.
class ShotStartupServices : public Quillora::ShellStartupServices {
public:
    void InitAdvertisingId() override {
        // The earlier state is cleared first, because the identifier is held statically and would
        // otherwise carry over from the previous run in this process.
        Quillora::Api::AdvertisingID::Reset();
        Quillora::Api::AdvertisingID::OnAnswer("shots-ad-id", "");
    }
};

// Each parameter pair gets its own server process, data directory and engine. SetUp carries the
// game as far as the title screen, the test body walks through the screens, and TearDown takes
// everything down again because much of the state lives in singletons.
class SettingsScreenshots : public ::testing::TestWithParam<std::tuple<Shape, const char*>> {
protected:
    void SetUp() override {
        // A skip returns from SetUp, but GoogleTest still calls TearDown, which therefore has to
        // cope with an engine that was never created.
        if (!std::getenv("QUILLORA_SCREENSHOTS")) GTEST_SKIP() << "set QUILLORA_SCREENSHOTS=1 to write the frames";
#ifndef QUILLORA_SERVER_BIN
        GTEST_SKIP() << "the reference server is not part of this build";
#else
        const auto [shape, lang] = GetParam();
        // For example "portrait-fr-FR". It keeps the data directories and pictures of the nine
        // combinations apart.
        tag = std::string(shape.name) + "-" + lang;
        dir = std::filesystem::path(QUILLORA_BINARY_DIR) / "shots" / "settings";
        // Only this combination's data is wiped, so the server and the player start fresh while
        // pictures from other combinations stay in the parent directory.
        std::filesystem::remove_all(dir / ("data-" + tag));
        std::filesystem::create_directories(dir / ("data-" + tag) / "server");
        // Port 0 asks for any free port, which is why the address has to be read from the server's
        // output below.
        ASSERT_TRUE(serverProcess.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db",
                                         (dir / ("data-" + tag) / "server" / "q.db").string(), "--content",
                                         std::string(QUILLORA_SOURCE_DIR) + "/server/content"}));
        std::optional<std::string> line;
        // Skips other output until the announcing line. The loop also ends when ReadLine gives
        // nothing, and then the assertion below fails instead of reading an empty optional.
        while ((line = serverProcess.ReadLine(20)) && line->rfind("listening on ", 0) != 0) {}
        ASSERT_TRUE(line);
        // The scheduler and tweens are process-wide, so work left by an earlier test must go
        // before the new engine starts.
        Platform::Scheduler::Instance().Reset();
        Platform::TweenManager::Instance().Reset();
        // Preferences and secrets are pointed at the new directory before the game is built, so
        // start-up finds no sign-in or settings from another run.
        Platform::Paths::SetDataDir(dir / ("data-" + tag));
        Platform::Preferences::Instance().Reload(dir / ("data-" + tag) / "preferences.json");
        Platform::SecretStore::Instance().Reload(dir / ("data-" + tag) / "secrets.json");
        // A stored choice wins over the device language, so setting it before the build makes
        // start-up run in the wanted language from its first request.
        Platform::Preferences::Instance().SetString(Localization::LanguageTables::LOCALE_KEY, lang);
        // With virtual time the clock moves through the engine's run and advance calls, so
        // pictures are taken at chosen points of an animation whatever the machine's speed.
        engine.emplace(
            Platform::EngineOptions{.headless = true, .virtualTime = true, .width = shape.w, .height = shape.h});
        std::string err;
        ASSERT_TRUE(engine->Init().ok());
        // Must come before Build, since building with runStartup set makes use of these services.
        StartupServices::Install(&startupServices);
        AppShellOptions o;
        o.runStartup = true;
        // The prefix "listening on " is 13 characters long, so substr(13) leaves just the server's
        // address, which goes into the configuration as the game's API.
        o.configJSON = R"({"gameApi":")" + line->substr(13) + R"(","domain":"quillora"})";
        auto built = AppShell::Build(engine->scene(), o);
        ASSERT_TRUE(built.ok) << built.error;
        canvas = built.canvas;
        // The interface builds the settings and memories screens with start-up.
        ASSERT_TRUE(Settings::SettingsScreen::instance && Home::PicturePageScreen::instance);
        // Start-up talks to the real server, so its end is awaited by condition with a limit; the
        // half second after it lets the title screen settle.
        ASSERT_TRUE(engine->RunUntil([] { return Top() == "TitleScreen"; }, 30));
        engine->AdvanceSeconds(0.5);
#endif
    }
    // The engine goes first and the HTTP client next, so the game has stopped using the server by
    // the time its process is ended. The services pointer refers to a member of this fixture and
    // must be cleared before the fixture is destroyed.
    void TearDown() override {
        engine.reset();
        Platform::HttpClient::Instance().Shutdown();
        Platform::Scheduler::Instance().Reset();
        Platform::TweenManager::Instance().Reset();
        StartupServices::Install(nullptr);
        Config::Reset();
        serverProcess.Stop();
    }
    // Returns an empty string while no screen is on the stack, which lets RunUntil poll it from
    // the very start of start-up.
    static std::string Top() {
        if (!BackStackManager::Exists() || !BackStackManager::Instance().PeekScene()) return "";
        return BackStackManager::Instance().PeekScene()->gameObject()->name();
    }
    // The tag is appended to the name, so "settings" becomes "settings-portrait-fr-FR.png". A
    // write error is reported with the engine's own message.
    void Shot(const std::string& name) {
        auto file = dir / (name + "-" + tag + ".png");
        auto written = engine->Screenshot(file.string());
        ASSERT_TRUE(written) << written.error();
    }
    void Press(const std::string& path) {
        auto* go = canvas->Find(path);
        ASSERT_NE(go, nullptr) << path;
        // The object must carry a Button; only its existence is checked above.
        go->GetComponent<Platform::Button>()->Press();
    }
    // Plays the first two steps of the first chapter so its picture is unlocked.
    void UnlockFirstPicture() {
        bool done = false;
        // Builds one authorised PUT request and runs the next step from its text callback. The
        // headers are made at each send, so they reflect the sign-in at that moment.
        auto send = [&](const std::string& uri, std::function<void()> next) {
            auto r = std::make_shared<Api::CSRequestHelper>(uri, "PUT");
            r->Headers = GameManager::Instance->gameData->buildAuthDict();
            Api::ClientServerManager::SendServerCall(
                r, Api::ClientServerManager::TextCallback([next](const std::string&) { next(); }), false, false);
        };
        // The calls are nested rather than sent together because the server must see the chapter
        // started before the first answer, and the first answer before the second. The flag is set
        // by the last reply and ends the wait below.
        send(Api::RestApi::getAPI_ChapterStart(1), [&] {
            send(Api::RestApi::getAPI_ChapterAnswer(1, false),
                 [&] { send(Api::RestApi::getAPI_ChapterAnswer(1, false), [&] { done = true; }); });
        });
        ASSERT_TRUE(engine->RunUntil([&] { return done; }, 20));
    }

    // Declared before the engine, so it is destroyed after it.
    ShotStartupServices startupServices;

    // Optional because the engine can be made only once the shape is known, and so that TearDown
    // can destroy it ahead of the fixture.
    std::optional<Platform::Engine> engine;
    ChildProcess serverProcess;
    Platform::GameObject* canvas = nullptr;
    std::filesystem::path dir;
    std::string tag;
};

// Walks through the game once and takes a picture at each stop. The order matters: the title
// screen comes first, the home screen is needed before the chapter calls, and each panel or page
// is put away before the next part begins.
TEST_P(SettingsScreenshots, EveryPanelAndScreen) {
    Settings::LanguageScreen::instance->EnableDisableObject(true);
    engine->AdvanceSeconds(0.3);
    Shot("language");
    // Cancel keeps the language chosen in SetUp, so the remaining pictures match the tag in their
    // names.
    Settings::LanguageScreen::instance->CancelClickEvent();
    engine->AdvanceSeconds(0.2);

    Press("TitleScreen/Bottom/BtnPlayNow");
    ASSERT_TRUE(engine->RunUntil([] { return Top() == "HomeScreen"; }, 30));
    engine->AdvanceSeconds(1.0);
    // Done here, after entering the game, because the requests need the player's authorisation,
    // and well before the gallery, which should show one picture unlocked.
    UnlockFirstPicture();

    Settings::SettingsScreen::instance->OpenSettingsScreen();
    // Longer than the half second in which a panel's slide finishes, so the picture shows it at
    // rest.
    engine->AdvanceSeconds(0.6);
    Shot("settings");
    Settings::SettingsScreen::instance->SettingsScreenClickEvent();
    engine->AdvanceSeconds(0.6);

    Settings::GameOptionsScreen::instance->OpenSettingsScreen();
    engine->AdvanceSeconds(0.6);
    Shot("options");
    Settings::GameOptionsScreen::instance->CloseTheScreenClickEvent();
    engine->AdvanceSeconds(0.6);

    auto& stack = BackStackManager::Instance();
    // Help is a screen on the back stack, unlike the two panels above, which are opened through
    // their own instances. Top() can therefore be used to check where its support button leads.
    stack.PushScene(Settings::HelpScreen::instance.Get(), true);
    engine->AdvanceSeconds(0.8);
    Shot("help");
    Press("HelpScreen/Buttons/BtnSupport");
    engine->AdvanceSeconds(0.8);
    ASSERT_EQ(Top(), "SupportScreen");
    Shot("support");
    Press("SupportScreen/Scroll/Viewport/List/FAQ1");
    engine->AdvanceSeconds(0.8);
    canvas->Find("SupportSubScreen/Layout0/Viewport/Content/Form/Email")
        ->GetComponent<Platform::InputField>()
        ->SetText("kim@example");
    // Send is pressed while the message is still empty and the message is typed afterwards, so the
    // picture shows the form as that press left it, with both fields filled.
    Press("SupportSubScreen/Layout0/Viewport/Content/Form/BtnSend");
    canvas->Find("SupportSubScreen/Layout0/Viewport/Content/Form/Message")
        ->GetComponent<Platform::InputField>()
        ->SetText("The lamp keeps flickering on the second floor.");
    engine->AdvanceSeconds(0.2);
    Shot("support-form");
    // Brings the list back so that another entry can be pressed; FAQ1 led to the form, and FAQ3 is
    // opened for a page with an answer.
    stack.ReplaceScene(Settings::SupportScreen::instance.Get(), 1);
    engine->AdvanceSeconds(0.8);
    Press("SupportScreen/Scroll/Viewport/List/FAQ3");
    engine->AdvanceSeconds(0.8);
    Shot("support-answer");
    // Leaves the answer page before the gallery is pushed on top of the stack.
    stack.PopScene();
    engine->AdvanceSeconds(0.8);

    stack.PushScene(Home::PicturePageScreen::instance.Get(), true);
    // Waits until six entries have been spawned, then gives them another 1.5 s, so the picture is
    // not taken of a half-filled grid.
    ASSERT_TRUE(engine->RunUntil([] { return Home::PicturePageScreen::instance->spawnObjects.size() == 6; }, 20));
    engine->AdvanceSeconds(1.5);
    Shot("memories");
    // This is the picture unlocked earlier by playing the first chapter, so the viewer has
    // something to open.
    Press("PicturePageScreen/Scroll/Viewport/Grid/Picture1");
    engine->AdvanceSeconds(0.3);
    Shot("memories-viewer");
}

// Three shapes times three languages give nine runs.
INSTANTIATE_TEST_SUITE_P(Shapes, SettingsScreenshots,
                         ::testing::Combine(::testing::Values(Shape{720, 1280, "portrait"},
                                                              Shape{1280, 720, "landscape"}, Shape{1080, 2400, "tall"}),
                                            ::testing::Values("en-US", "fr-FR", "ja-JP")),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in test
                             // names, so the hyphen of the locale is replaced: "portrait" with
                             // "fr-FR" becomes "portrait_fr_FR".
                             std::string n = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
}  // namespace QuilloraTest
