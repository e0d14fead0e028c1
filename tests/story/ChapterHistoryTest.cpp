/*
 * Checks the record of a chapter: which lines, choices and typed answers are kept, how the panel
 * shows them, and how long the stored file lives. Most tests play steps through the screen,
 * tapping or answering and then calling Next to deliver the following step, and read
 * screen->history afterwards. The last one uses ChapterHistory alone. Separate ChapterHistory
 * objects meet through the file, so opening a chapter in a second object shows what was really
 * written.
 */
#include "story/ChapterHistory.h"

#include <fstream>

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "story/HistoryPanel.h"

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
        // The tap or answer needs this second to go out as a request before there is anything to
        // reply to.
        Advance(1.0);
        wrapper.Reply(next);
        Settle();
    }
    // Invokes the click handler directly, with no pointer event involved.
    void Press(const std::string& path) { Part(path)->GetComponent<Platform::Button>()->onClick.Invoke(); }
    // One frame in which `key` went down.
    void KeyFrame(Platform::KeyCode key) {
        clock.Advance(1.0 / 60.0);
        Platform::Input::BeginFrame();
        // The key is fed after Input::BeginFrame and before the updates, so components see it in
        // this same frame. No key-up follows, yet a second call counts as a new press, which the
        // Page Up checks rely on.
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
    screen->OnAnswerButton(1);
    Next(S::Input("Alex", "Your name?"));
    // The spaces around the name are there to be trimmed: the history must hold "Sam".
    screen->parts.inputField->SetTextWithoutNotify("  Sam ");
    screen->OnInputDataOK();
    Next(S::Me("Sam", "I'm Sam."));

    // The question of the input step, "Your name?", is not among the entries, nor is the answer
    // that was not chosen.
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
    // The refusal takes "Pay" back out of the record, so "Walk" becomes the first entry.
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
    // Keeps the path, since the file has to be looked for again after the chapter has ended.
    const auto file = screen->history.File();
    ASSERT_TRUE(std::filesystem::exists(file));

    // The chapter is opened again later: the session resumes on the step last shown.
    ChapterHistory reread(file.parent_path());
    // Reads the stored chapter through a second object; 12 has to match the chapter that the
    // fixture plays.
    reread.Open(12);
    EXPECT_EQ(reread.Entries().size(), 2u);
    Open(S::Npc("Mara", "Second."));
    Settle();
    EXPECT_EQ(screen->history.Entries().size(), 2u) << "the resumed step is not kept twice";
    TapPlayArea();
    Next(S::Narrative("Third."));
    EXPECT_EQ(screen->history.Entries().back().text, "Third.");

    TapPlayArea();
    S::State end;
    // The end of the chapter clears the entries in memory and deletes the file as well.
    end.endOfChapter_Completed = true;
    Next(end);
    EXPECT_TRUE(screen->history.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ChapterHistoryTest, ATornLastLineIsSkippedAndRemoveForgetsTheChapter) {
    ChapterHistory h;
    h.Open(7);
    h.AddLine("Mara", "Hi.");
    h.AddChoice("Wave");
    { std::ofstream(h.File(), std::ios::app) << "{\"kind\":\"line\",\"te"; }
    // `h` still holds its two entries in memory, so equality shows that the half-written third
    // line was dropped and the two before it were read.
    ChapterHistory again;
    again.Open(7);
    EXPECT_EQ(again.Entries(), h.Entries());
    ChapterHistory::Remove(7);
    // `again` still has the old entries loaded, so it is opened anew to see what Remove left
    // behind.
    again.Open(7);
    EXPECT_TRUE(again.Entries().empty());
}

}  // namespace
}  // namespace QuilloraTest
