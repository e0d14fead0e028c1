/*
 * Checks the story history from two sides. Played through the game screen, steps, choices and
 * typed names must become ordered entries and panel rows; used directly, a ChapterHistory writes a
 * file that a second object opens and compares. Screen tests share one rhythm: Open a first state,
 * Settle, act as the player, then call Next to supply the reply, which needs a request already
 * waiting. The remaining tests cover the panel's row reuse over 2000 entries and the swipe that
 * opens it.
 */
#include "story/ChapterHistory.h"

#include <fstream>

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "story/HistoryPanel.h"
#include "story/HistorySwipe.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::ChapterHistory;
using Quillora::GamePlay::HistoryEntry;
namespace S = Steps;

class ChapterHistoryTest : public GamePlayTest {
protected:
    void Settle() { Advance(3.0); }
    // Answers the pending request with `next` and lets it show.
    void Next(const S::State& next) {
        // The request stays unanswered for a second before the reply arrives, so a tap or answer
        // must come before Next, not after it.
        Advance(1.0);
        wrapper.Reply(next);
        Settle();
    }
    void Press(const std::string& path) { Part(path)->GetComponent<Platform::Button>()->onClick.Invoke(); }
    // One frame in which `key` went down.
    void KeyFrame(Platform::KeyCode key) {
        // The key is fed after Input::BeginFrame and before UpdateAll, so the press belongs to the
        // very frame in which the scene's components update. Destroyed objects are flushed last,
        // once no update of this frame can still be using them.
        clock.Advance(1.0 / 60.0);
        Platform::Input::BeginFrame();
        Platform::Input::FeedKeyDown(key);
        Platform::Time::BeginFrame(clock.Now());
        Platform::Scheduler::Instance().Tick(Platform::Time::time());
        scene->UpdateAll(Platform::Time::deltaTime());
        scene->FlushDestroyed();
    }
    std::vector<std::string> Rows() { return screen->historyPanel->RowTexts(); }
};

TEST_F(ChapterHistoryTest, KeepsLinesChoicesAndTypedAnswersInOrder) {
    Open(S::Narrative("The rain had not stopped."));
    Settle();
    TapPlayArea();
    Next(S::Npc("Mara", "Which door?"));
    TapPlayArea();
    Next(S::Answers({"The red one", "The blue one"}));
    // The screen counts answers from 0, so 1 picks "The blue one".
    screen->OnAnswerButton(1);
    Next(S::Input("Alex", "Your name?"));
    // The blanks around the name are deliberate: the kept entry must read "Sam", without them.
    screen->parts.inputField->SetTextWithoutNotify("  Sam ");
    screen->OnInputDataOK();
    Next(S::Me("Sam", "I'm Sam."));

    // Steps that ask for something leave no line of their own: "Your name?" is absent, and only
    // what the player picked or typed is kept in its place.
    const std::vector<HistoryEntry> expected = {
        {HistoryEntry::Kind::Line, "", "The rain had not stopped."},
        {HistoryEntry::Kind::Line, "Mara", "Which door?"},
        {HistoryEntry::Kind::Choice, "", "The blue one"},
        {HistoryEntry::Kind::Typed, "", "Sam"},
        {HistoryEntry::Kind::Line, "Sam", "I'm Sam."},
    };
    EXPECT_EQ(screen->history.Entries(), expected);

    // The top panel's button opens it, newest line last; play waits while it is open.
    Press("TopPanel/BtnHistory");
    ASSERT_TRUE(screen->historyPanel->IsOpen());
    // A line with a speaker reads "speaker: text" and one without is bare text; a choice gets an
    // arrow, and a typed answer an arrow and curly quotes.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"The rain had not stopped.", "Mara: Which door?", "\u2192 The blue one",
                                                "\u2192 \u201CSam\u201D", "Sam: I'm Sam."}));
    const size_t sent = wrapper.requests.size();
    TapPlayArea();
    EXPECT_EQ(wrapper.requests.size(), sent) << "a tap under the open history must not advance the story";
    // Page Up closes it again and gives the play back.
    KeyFrame(Platform::KeyCode::PageUp);
    EXPECT_FALSE(screen->historyPanel->IsOpen());
    KeyFrame(Platform::KeyCode::PageUp);
    EXPECT_TRUE(screen->historyPanel->IsOpen()) << "Page Up opens it too";
}

TEST_F(ChapterHistoryTest, ARefusedAnswerIsNotKept) {
    Open(S::Answers({"Pay", "Walk"}));
    Settle();
    screen->OnAnswerButton(0);
    Advance(1.0);
    // The refusal comes before the second pick, so "Pay" must leave no trace while "Walk", whose
    // reply does arrive, is kept.
    screen->OnAnswerRefused({false, ""});
    screen->OnAnswerButton(1);
    Next(S::Narrative("You walk."));
    EXPECT_EQ(screen->history.Entries(), (std::vector<HistoryEntry>{{HistoryEntry::Kind::Choice, "", "Walk"},
                                                                    {HistoryEntry::Kind::Line, "", "You walk."}}));
}

TEST_F(ChapterHistoryTest, SurvivesAResumeAndGoesWhenTheChapterEnds) {
    Open(S::Narrative("First."));
    Settle();
    TapPlayArea();
    Next(S::Npc("Mara", "Second."));
    // The path is taken while the history is still filled, because the last check needs it after
    // the chapter has ended.
    const auto file = screen->history.File();
    ASSERT_TRUE(std::filesystem::exists(file));

    // The chapter is opened again later: the session resumes on the step last shown.
    ChapterHistory reread(file.parent_path().parent_path());
    reread.Open(0, 12);
    EXPECT_EQ(reread.Entries().size(), 2u);
    Open(S::Npc("Mara", "Second."));
    Settle();
    EXPECT_EQ(screen->history.Entries().size(), 2u) << "the resumed step is not kept twice";
    TapPlayArea();
    Next(S::Narrative("Third."));
    EXPECT_EQ(screen->history.Entries().back().text, "Third.");

    TapPlayArea();
    // Nothing but the completed flag is set: that alone must empty the entries and delete the
    // file.
    S::State end;
    end.endOfChapter_Completed = true;
    Next(end);
    EXPECT_TRUE(screen->history.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ChapterHistoryTest, ATornLastLineIsSkippedAndRemoveForgetsTheChapter) {
    ChapterHistory h;
    h.Open(3, 7);
    h.AddLine("Mara", "Hi.");
    h.AddChoice("Wave");
    { std::ofstream(h.File(), std::ios::app) << "{\"kind\":\"line\",\"te"; }
    ChapterHistory again;
    again.Open(3, 7);
    // The broken half line was written past h, straight into its file, so h's entries are the two
    // whole ones that the second reader must arrive at.
    EXPECT_EQ(again.Entries(), h.Entries());
    ChapterHistory::Remove(3, 7);
    again.Open(3, 7);
    EXPECT_TRUE(again.Entries().empty());
}

TEST_F(ChapterHistoryTest, EachPlayerHasTheirOwnAndTheOldSharedFileIsTakenOverOnce) {
    const auto folder = ChapterHistory::DefaultFolder();
    // An ofstream does not create missing directories, so the folder has to exist before the old
    // file is written.
    std::filesystem::create_directories(folder);
    // A file from before histories were per player.
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Open looks for it.
        std::ofstream(ChapterHistory::SharedFileFor(folder, 5))
            << "{\"kind\":\"line\",\"speaker\":\"\",\"text\":\"Old.\"}\n";
    }
    ChapterHistory first;
    // The first player to open the chapter takes the shared file over as their own. It is gone
    // from its old place afterwards, which is why player 12 starts empty.
    first.Open(11, 5);
    EXPECT_EQ(first.Entries(), (std::vector<HistoryEntry>{{HistoryEntry::Kind::Line, "", "Old."}}));
    EXPECT_EQ(first.File(), folder / "player-11" / "chapter-5.jsonl");
    EXPECT_TRUE(std::filesystem::exists(first.File()));
    EXPECT_FALSE(std::filesystem::exists(ChapterHistory::SharedFileFor(folder, 5)));
    first.AddLine("Mara", "New.");
    ChapterHistory other;
    other.Open(12, 5);
    EXPECT_TRUE(other.Entries().empty()) << "another player does not inherit it";
    other.AddLine("", "Theirs.");
    // Reading again after the other player has written shows that the two files stay apart: "Old."
    // and "New." make two, and "Theirs." is not among them.
    first.Open(11, 5);
    EXPECT_EQ(first.Entries().size(), 2u);
}

// A long chapter: only the rows near the view exist, and scrolling refills them with the
// right lines; the list's length is every row's.
TEST_F(ChapterHistoryTest, ALongHistoryBuildsOnlyTheRowsInSightAndScrollsThroughAll) {
    Open(S::Narrative("Start."));
    Settle();
    auto* canvas = shell.canvas->GetComponent<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    canvas->Layout({720, 1280});
    ChapterHistory h(dir / "long");
    h.Open(1, 1);
    for (int i = 0; i < 2000; ++i)
        h.AddLine(i % 2 ? "Mara" : "",
                  "Line " + std::to_string(i) +
                      (i % 7 ? "" : " of a longer kind, wrapping over two rows of the panel at least."));
    auto* panel = screen->historyPanel.Get();
    panel->Open(h);
    canvas->Layout({720, 1280});
    EXPECT_LT(panel->BuiltRows(), 60u);
    EXPECT_EQ(panel->LastBuiltEntry(), 1999) << "opens on the newest line";
    EXPECT_EQ(panel->EntryTexts().size(), 2000u);
    EXPECT_EQ(Rows().back(), "Mara: Line 1999");
    // Every step of the way the rows are consecutive entries with their own texts.
    for (float y : {0.5f, 0.f, 0.25f, 1.f}) {
        panel->scroll()->SetVerticalNormalizedPosition(y);
        // Rows are refilled as frames run, so a few frames, each followed by a layout, pass before
        // they are read.
        for (int f = 0; f < 3; ++f) {
            Frame();
            canvas->Layout({720, 1280});
        }
        const int first = panel->FirstBuiltEntry();
        const auto rows = Rows();
        ASSERT_FALSE(rows.empty()) << y;
        for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k], panel->EntryTexts()[first + k]) << y;
        EXPECT_LT(panel->BuiltRows(), 60u);
    }
    EXPECT_EQ(panel->FirstBuiltEntry(), 0) << "scrolled to the top";
    // Once every row was measured in the background the list's length holds still.
    for (int f = 0; f < 60; ++f) Frame();
    const float settled = panel->ContentHeight();
    Frame();
    EXPECT_FLOAT_EQ(panel->ContentHeight(), settled);
    // 2000 rows of more than 30 units on average come to over 60000, far beyond what fewer than 60
    // built rows could fill, so unbuilt rows must count as well.
    EXPECT_GT(settled, 2000 * 30.f);
}

TEST_F(ChapterHistoryTest, ASwipeDownOpensItAndAShortWobbleIsStillATap) {
    using Quillora::GamePlay::HistorySwipe;
    // Here y grows downwards. Against the height of 1280, the accepted drags cover 200 and 160
    // units, while 40 is too short; the third case fails because its 200 aside outweigh its 120
    // down.
    const struct {
        Platform::Vector2 from, to;
        bool swipe;
    } cases[] = {
        {{360, 300}, {360, 500}, true},   // straight down, a sixth of the screen
        {{360, 300}, {420, 460}, true},   // down and a little aside
        {{360, 300}, {560, 420}, false},  // more aside than down
        {{360, 500}, {360, 300}, false},  // up
        {{360, 300}, {360, 340}, false},  // too short
    };
    for (const auto& c : cases) EXPECT_EQ(HistorySwipe::IsSwipeDown(c.from, c.to, 1280), c.swipe) << c.to.y;

    Open(S::Narrative("The rain had not stopped."));
    Settle();
    auto* swipe = screen->gameObject()->GetComponent<HistorySwipe>();
    ASSERT_NE(swipe, nullptr);
    // This test lays out no canvas itself, so the screen's rect is given by hand, with the height
    // used in the cases above.
    screen->gameObject()->transform.screenRect = {0, 0, 720, 1280};
    // The first point is where the pointer ended and the second where it was pressed: 5 aside and
    // 12 down here, against 300 straight down in the later drag.
    Platform::PointerEventData wobble{{365, 312}, {360, 300}, {}, screen->gameObject()};
    swipe->OnEndDrag(wobble);
    EXPECT_FALSE(screen->historyPanel->IsOpen());
    EXPECT_EQ(wrapper.requests.size(), 1u) << "a wobbling tap still goes on";
    Next(S::Narrative("Thunder."));
    Platform::PointerEventData down{{360, 600}, {360, 300}, {}, screen->gameObject()};
    swipe->OnEndDrag(down);
    EXPECT_TRUE(screen->historyPanel->IsOpen());
    EXPECT_EQ(Rows().back(), "Thunder.");
}

}  // namespace
}  // namespace QuilloraTest
