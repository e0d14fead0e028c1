/*
 * Launches the app as a signed-in player against a scripted game server, presses widgets by path,
 * and checks the text and visibility on the canvas, the requests the server received and the calls
 * made to the home services. OpenHome stores a sign-in, launches and waits until the chapters have
 * arrived; OpenList goes on from there to the chapter list. A test that needs a different chapter
 * list sets it before OpenHome, which loads it. Answers come later than the press, so tests pump
 * until an effect appears, and settle before claiming that nothing more was sent. The two plain
 * tests at the end check static calculations without a launch.
 */
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/Utils.h"
#include "home/ChLChapter.h"
#include "home/ChLSeason.h"
#include "home/ChapterLauncher.h"
#include "home/ChaptersListScreen.h"
#include "home/DefaultHomeServices.h"
#include "home/HomeEnergyPanel.h"
#include "home/LeftPanelScreen.h"
#include "home/StartupFixture.h"
#include "home/TapBarMenu.h"

namespace QuilloraTest {
namespace {

// The home services with the chapter title curtain and analytics recorded.
class RecordingHomeServices : public Quillora::Home::DefaultHomeServices {
public:
    // Both point into the fixture and are used without a null check, so they must be set before
    // the services are installed.
    std::vector<std::vector<std::string>>* opened = nullptr;
    std::vector<std::string>* events = nullptr;
    // Reports success without opening anything, so the screen that was pressed stays on top and a
    // test can go on to press its next row.
    bool OpenChapterTitle(const std::vector<std::string>& parameters) override {
        opened->push_back(parameters);
        return true;
    }
    void TrackContentEvent(const std::string& name, const std::string&) override { events->push_back(name); }
};

// A signed-in player on the home screen, with the chapter title curtain and analytics recorded.
class HomeTest : public StartupTest {
protected:
    // The base set-up runs first; the recording services are installed before any test launches
    // the app, so no call made during start-up misses them.
    void SetUp() override {
        StartupTest::SetUp();
        services.opened = &opened;
        services.events = &events;
        Quillora::Home::HomeServices::Install(&services);
    }
    // The home screen can be on top before its chapters are there, so being on top is not enough:
    // the second wait is for the chapter groups.
    void OpenHome() {
        StoreSignIn(11);
        Launch();
        ASSERT_TRUE(WaitForTop("HomeScreen"));
        ASSERT_TRUE(PumpUntil([&] { return !home()->chaptersGroupsItems.empty(); }));
        Settle();
    }
    void OpenList() {
        Press("HomeScreen/ChapterCard/BtnSeasons");
        Run(0.6);  // the list finishes its opening 0.25 s later
        ASSERT_EQ(Top(), "ChaptersListScreen");
    }
    Quillora::Home::HomeScreen* home() { return Quillora::Home::HomeScreen::instance.Get(); }
    bool PopupShown() { return Quillora::UI::PopupScreen::Instance->PopupState(); }
    std::string PopupTitle() { return Quillora::AppShell::StateJson()["popup"].value("title", ""); }
    void AnswerPopup(bool yes) {
        if (yes) Quillora::UI::PopupScreen::Instance->OkayClickEvent();
        else Quillora::UI::PopupScreen::Instance->NoClickEvent();
        Run(0.2);
    }
    // Builds the path of a chapter's row in the list. Ids below 3 lie in season 1 and the rest in
    // season 2, so Row(3) ends in "Season2/Chapters/Chapter3"; this must match the grouped
    // chapters the server answers with.
    static const std::string Row(int id) {
        return "ChaptersListScreen/Scroll/Viewport/Content/Season" + std::string(id < 3 ? "1" : "2") +
               "/Chapters/Chapter" + std::to_string(id);
    }

    // Declared before services, which holds pointers to both: members are destroyed in reverse
    // order, so the lists outlive it.
    std::vector<std::vector<std::string>> opened;
    std::vector<std::string> events;
    RecordingHomeServices services;
};

// The first two numbers passed to UpdateEnergyInfo are read back as daily and premium energy: 7
// against a ceiling of 6 must read "7/6", not be cut to "6/6".
TEST_F(HomeTest, ShowsTheCurrentChapterAndEveryEnergyReadOutTogether) {
    OpenHome();
    EXPECT_EQ(Quillora::Home::HomeScreen::currentChapterId, 2);
    EXPECT_EQ(TextAt("HomeScreen/ChapterCard/Number"), "Chapter 2");
    EXPECT_EQ(TextAt("HomeScreen/ChapterCard/Title"), "Fog Signals");
    EXPECT_EQ(TextAt("HomeScreen/TopBar/EnergyPanel/Daily/Value"), "4/6");
    EXPECT_EQ(TextAt("HomeScreen/TopBar/EnergyPanel/Premium/Value"), "+3");
    EXPECT_EQ(TextAt("HomeScreen/TopBar/EnergyPanel/Coins/Value"), "20");

    Press("HomeScreen/TopBar/BtnMenu");
    Run(0.1);
    ASSERT_EQ(Top(), "LeftPanelScreen");
    EXPECT_TRUE(ActiveAt("HomeScreen"));  // the panel lies over the home screen
    // A reward lifts daily energy above the ceiling: shown as it is, on every panel at once.
    Quillora::GameManager::Instance->gameData->UpdateEnergyInfo(7, 1, 5);
    for (const char* panel : {"HomeScreen/TopBar/EnergyPanel", "LeftPanelScreen/Panel/Header/Energy"}) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(TextAt(std::string(panel) + "/Daily/Value"), "7/6");
        EXPECT_EQ(TextAt(std::string(panel) + "/Premium/Value"), "+1");
    }
}

// The request names chapter 2, but the answer says 5, and 5 is what becomes current and opens the
// title curtain, followed by the slug and title. Starting from the card tracks no event, unlike
// starting from a list row, and the energy panel drops from 4/6 to 3/6 without a reload by the
// test.
TEST_F(HomeTest, PlayStartsTheCurrentChapterWithTheServersChapterId) {
    chapterAfterStart = 5;
    OpenHome();
    Press("HomeScreen/ChapterCard/BtnPlay");
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(server.Count("/chapters/2/start"), 1);
    EXPECT_EQ(server.Requests().back().method, "PUT");
    EXPECT_EQ(server.Requests().back().authorization, "Bearer stored-token");
    EXPECT_EQ(Quillora::Home::HomeScreen::currentChapterId, 5);
    EXPECT_EQ(opened[0], (std::vector<std::string>{"5", "2", "Fog Signals"}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TextAt("HomeScreen/TopBar/EnergyPanel/Daily/Value"), "3/6");
}

// The gate must close during the first press itself, since nothing waits for the answer before the
// second. Settling afterwards gives a wrongly sent second start time to show up in the counts.
TEST_F(HomeTest, ADoubleTapOnPlaySendsOneStartAndOpensTheChapterOnce) {
    OpenHome();
    Press("HomeScreen/ChapterCard/BtnPlay");
    EXPECT_TRUE(Quillora::Home::ChapterLauncher::StartInFlight());
    Press("HomeScreen/ChapterCard/BtnPlay");  // the second tap, before the answer
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    Settle();
    EXPECT_EQ(server.Count("/chapters/2/start"), 1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(Quillora::Home::ChapterLauncher::StartInFlight()) << "the answer opens the gate again";
}

// Saying no must send nothing: the trailing slash in "/chapters/2/" makes the count cover start
// and restart alike. Saying yes sends a restart in place of a start, never both.
TEST_F(HomeTest, ACompletedCurrentChapterAsksBeforeRestarting) {
    grouped = GroupedChapters(/*currentCompleted=*/true);
    OpenHome();
    Press("HomeScreen/ChapterCard/BtnPlay");
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupTitle(), Quillora::Localize("CHAPTER_RESTART_TITLE"));
    AnswerPopup(false);
    Settle();
    EXPECT_EQ(server.Count("/chapters/2/"), 0);
    EXPECT_TRUE(opened.empty());

    Press("HomeScreen/ChapterCard/BtnPlay");
    AnswerPopup(true);
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(server.Count("/chapters/2/restart"), 1);
    EXPECT_EQ(server.Count("/chapters/2/start"), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"chapter_restart"}));
}

// Three requests are expected from two restarts: the first, whose answer is dropped, its silent
// retry, and the second restart. A shared key lets the server recognise the retry as one it has
// already handled, while a fresh key keeps the second restart from being taken for a repeat.
TEST_F(HomeTest, ARestartWhoseAnswerIsLostIsSentAgainUnderItsKey) {
    grouped = GroupedChapters(/*currentCompleted=*/true);
    int restarts = 0;
    server.SetScript([&](const ScriptedGameServer::Request& r) {
        auto reply = Answer(r);
        // Only the first restart request loses its answer; the retry and everything else get the
        // fixture's usual reply.
        if (r.path.ends_with("/restart")) reply.drop = ++restarts == 1;
        return reply;
    });
    OpenHome();
    auto restart = [&] {
        Press("HomeScreen/ChapterCard/BtnPlay");
        AnswerPopup(true);
    };
    restart();
    ASSERT_TRUE(PumpUntil([&] { return opened.size() == 1; }));
    restart();
    ASSERT_TRUE(PumpUntil([&] { return opened.size() == 2; }));
    Settle();
    std::vector<std::string> keys;
    for (const auto& r : server.Requests())
        if (r.path.ends_with("/chapters/2/restart")) keys.push_back(r.idempotencyKey);
    ASSERT_EQ(keys.size(), 3u) << "the lost answer is asked for once more, silently";
    EXPECT_EQ(keys[0].size(), 32u);
    EXPECT_EQ(keys[1], keys[0]) << "the retry is the same restart";
    EXPECT_FALSE(keys[2].empty());
    EXPECT_NE(keys[2], keys[0]) << "a new restart has a key of its own";
    EXPECT_FALSE(PopupShown());
    for (const auto& r : server.Requests())
        if (r.path.ends_with("/chapters/all/grouped")) {
            EXPECT_EQ(r.idempotencyKey, "") << "reads carry no key";
        }
}

// Row 1 is completed, row 2 is open to play and row 3 is locked. A locked row shows the check mark
// as well as the lock, so only the colour tells its grey mark from the green one of a completed
// row.
TEST_F(HomeTest, TheChapterListShowsEveryRowInItsState) {
    OpenHome();
    OpenList();
    EXPECT_FALSE(ActiveAt("HomeScreen"));
    EXPECT_EQ(TextAt("ChaptersListScreen/Scroll/Viewport/Content/Season1/Header/Title"), "Salt and Secrets");
    EXPECT_EQ(TextAt("ChaptersListScreen/Scroll/Viewport/Content/Season2/Header/Title"), "The Drowned Bell");
    struct Expect {
        int id;
        const char* title;
        const char* duration;
        bool check, play, replay, lock;
    };
    for (const Expect& e : {Expect{1, "Chapter 1", "1h25m", true, false, true, false},
                            Expect{2, "Chapter 2", "0h50m", false, true, false, false},
                            Expect{3, "Chapter 3", "-", true, false, false, true}}) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(TextAt(Row(e.id) + "/Title"), e.title);
        EXPECT_EQ(TextAt(Row(e.id) + "/Duration"), e.duration);
        EXPECT_EQ(ActiveAt(Row(e.id) + "/Check"), e.check);
        EXPECT_EQ(ActiveAt(Row(e.id) + "/PlayIcon"), e.play);
        EXPECT_EQ(ActiveAt(Row(e.id) + "/BtnReplay"), e.replay);
        EXPECT_EQ(ActiveAt(Row(e.id) + "/Lock"), e.lock);
    }
    auto colour = [&](int id) { return canvas->Find(Row(id) + "/Check")->GetComponent<Platform::Image>()->color; };
    EXPECT_EQ(colour(1), Quillora::Helpers::Utils::Color("#44692A"));
    EXPECT_EQ(colour(3), Quillora::Helpers::Utils::Color("#D9D9D9"));
}

// Folding season 1 hides both of its rows and leaves season 2 alone; a second press on the header
// brings them back.
TEST_F(HomeTest, SeasonsFoldOneByOne) {
    OpenHome();
    OpenList();
    auto* season1 =
        canvas->Find("ChaptersListScreen/Scroll/Viewport/Content/Season1")->GetComponent<Quillora::Home::ChLSeason>();
    ASSERT_NE(season1, nullptr);
    Press("ChaptersListScreen/Scroll/Viewport/Content/Season1/Header");
    EXPECT_FALSE(season1->val);
    EXPECT_FALSE(ActiveAt(Row(1)));
    EXPECT_FALSE(ActiveAt(Row(2)));
    EXPECT_TRUE(ActiveAt(Row(3)));
    Press("ChaptersListScreen/Scroll/Viewport/Content/Season1/Header");
    EXPECT_TRUE(ActiveAt(Row(1)));
    EXPECT_TRUE(ActiveAt(Row(2)));

    // Reopened, the list is built afresh with every season open.
    Press("ChaptersListScreen/Scroll/Viewport/Content/Season2/Header");
    Press("ChaptersListScreen/Topbar/BtnClose");
    Run(0.5);
    OpenList();
    Run(0.1);
    EXPECT_TRUE(ActiveAt(Row(3)));
}

TEST_F(HomeTest, RowsStartRestartOrTellThatTheyAreLocked) {
    OpenHome();
    OpenList();
    // Locked: a notice and never a request, whatever the row's other buttons.
    Press(Row(3));
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupTitle(), Quillora::Localize("CHAPTER_LOCKED_TITLE"));
    AnswerPopup(true);
    // A locked row hides its replay button, so the handler is called directly to show that it,
    // too, refuses to send a request.
    canvas->Find(Row(3))->GetComponent<Quillora::Home::ChLChapter>()->ReloadClickEvent();
    AnswerPopup(true);
    Settle();
    EXPECT_EQ(server.Count("/chapters/3/"), 0);

    // Completed: the restart question, from the row as from the replay button.
    Press(Row(1) + "/BtnReplay");
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupTitle(), Quillora::Localize("CHAPTER_RESTART_TITLE"));
    AnswerPopup(false);
    Press(Row(1));
    ASSERT_TRUE(PopupShown());
    AnswerPopup(true);
    ASSERT_TRUE(PumpUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(server.Count("/chapters/1/restart"), 1);
    EXPECT_EQ(opened[0], (std::vector<std::string>{"1", "1", "The Keeper's Letter"}));

    // Open: started at once, with the row's own id, slug and title.
    chapterAfterStart = 9;
    Press(Row(2));
    ASSERT_TRUE(PumpUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(server.Count("/chapters/2/start"), 1);
    EXPECT_EQ(opened[1], (std::vector<std::string>{"2", "2", "Fog Signals"}));
    // The curtain was opened with the row's id 2, yet the current chapter is still taken from the
    // server's answer.
    EXPECT_EQ(Quillora::Home::HomeScreen::currentChapterId, 9);
    // Holds the whole test's events in order: the locked row and the declined restart added none.
    EXPECT_EQ(events, (std::vector<std::string>{"chapter_restart", "chapter_start"}));
}

TEST_F(HomeTest, TheNavigationPanelMovesBetweenScreensAndIgnoresTapsUnderAMessageBox) {
    OpenHome();
    auto* panel = Quillora::Home::LeftPanelScreen::Instance.Get();
    ASSERT_NE(panel, nullptr);
    Press("HomeScreen/TopBar/BtnMenu");
    Run(0.1);
    panel->ChaptersListButtonClicked();
    Run(0.6);
    EXPECT_EQ(Quillora::AppShell::StateJson()["stack"], nlohmann::json::array({"HomeScreen", "ChaptersListScreen"}));
    EXPECT_EQ(panel->SelectedIndex(), static_cast<int>(Quillora::Home::SelectedButton::Chapters));

    // With a message box up, the handler is called directly, so the tap is refused even when it
    // gets as far as the panel. The same call works once the box is answered.
    Quillora::UI::PopupScreen::Instance->DisplayPopupShow("t", "m", nullptr, true, true);
    panel->HomeButtonClickEvent();
    Run(0.1);
    EXPECT_EQ(Top(), "ChaptersListScreen");
    AnswerPopup(true);

    panel->HomeButtonClickEvent();
    Run(0.5);
    // Going home removes the list from the stack; pushing a second home screen would leave three
    // entries here.
    EXPECT_EQ(Quillora::AppShell::StateJson()["stack"], nlohmann::json::array({"HomeScreen"}));
    EXPECT_EQ(panel->SelectedIndex(), static_cast<int>(Quillora::Home::SelectedButton::Home));

    // The tab bar's home handler pops back to the home screen it finds in the stack.
    Press("HomeScreen/ChapterCard/BtnSeasons");
    Run(0.6);
    Quillora::Home::TapBarMenu::instance->HomeButtonClickEvent();
    Run(0.5);
    EXPECT_EQ(Top(), "HomeScreen");
}

// The back key is down for a single frame and the question is up by the next. Saying yes must also
// empty the chapter groups and delete the stored token, or the next sign-in could start from the
// last player's data.
TEST_F(HomeTest, BackOnHomeAsksToLogOut) {
    OpenHome();
    Frame(1.0 / 60, /*backKey=*/true);
    Frame();
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupTitle(), Quillora::Localize("LOG_OUT"));
    AnswerPopup(true);
    EXPECT_TRUE(WaitForTop("TitleScreen"));
    EXPECT_TRUE(home()->chaptersGroupsItems.empty());
    EXPECT_FALSE(Platform::SecretStore::Instance().Get(Quillora::GameData::KEY_AUTH_TOKEN).has_value());
}

// Seconds are rounded to the nearest minute, with one minute as the least for any positive time:
// 20 gives "0h1m", and 7170, which is 119.5 minutes, gives "2h". Whole hours drop the minutes, and
// zero or less reads "-".
TEST(ChapterDuration, ReadsAsHoursAndMinutes) {
    using Quillora::Home::ChLChapter;
    const std::pair<float, const char*> cases[] = {{0, "-"},     {-5, "-"},       {20, "0h1m"},    {1500, "0h25m"},
                                                   {3600, "1h"}, {5100, "1h25m"}, {5129, "1h25m"}, {7170, "2h"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(ChLChapter::DurationText(seconds), text) << seconds;
}

// The shift is the distance from 50 as a percentage of the scaled width, held to half the spare
// width. At 45 it is 5% of 1440, or 72; at 0 it would be 720, but only (1440 - 720) / 2 = 360 can
// be moved before an edge shows.
TEST(HomeBackground, IsCentredAtFiftyAndNeverUncoversTheCanvas) {
    using Quillora::Home::HomeScreen;
    const Platform::Vector2 portrait{720, 1280}, texture{1080, 1920};  // 720 wide at canvas height: no room
    EXPECT_FLOAT_EQ(HomeScreen::BackgroundOffset(portrait, texture, 0), 0.f);
    const Platform::Vector2 wide{2160, 1920};  // 1440 wide at canvas height
    EXPECT_FLOAT_EQ(HomeScreen::BackgroundOffset(portrait, wide, 50), 0.f);
    EXPECT_FLOAT_EQ(HomeScreen::BackgroundOffset(portrait, wide, 0), 360.f);
    EXPECT_FLOAT_EQ(HomeScreen::BackgroundOffset(portrait, wide, 100), -360.f);
    EXPECT_FLOAT_EQ(HomeScreen::BackgroundOffset(portrait, wide, 45), 72.f);
    // On a landscape canvas the picture is only 810 wide at canvas height, less than 1280, so
    // there is no spare width to move.
    EXPECT_FLOAT_EQ(HomeScreen::BackgroundOffset({1280, 720}, wide, 0), 0.f);
}

}  // namespace
}  // namespace QuilloraTest
