/*
 * Checks how a replayed chapter hurries past lines the player has already read. Most tests first
 * tap through a chapter so that its lines count as read, then open it again with skipping on and
 * watch whether the screen sends an answer without a tap. wrapper.requests is the signal they
 * share: it has to be empty before a wait, or an old request would pass for a new one. The last
 * test checks the store of read lines by itself, without a screen.
 */
#include "story/SkipMode.h"

#include <string>

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "story/ReadLines.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::ReadLines;
namespace S = Steps;

class SkipModeTest : public GamePlayTest {
protected:
    // The first play of the chapter, tapped through: every line is then read.
    void FirstPlay(const std::vector<S::State>& steps) {
        Open(steps[0]);
        for (size_t i = 1; i < steps.size(); ++i) {
            Advance(3.0);
            TapPlayArea();
            Advance(1.0);
            wrapper.Reply(steps[i]);
        }
        // The last step gets its time here because the loop ends with a reply. Requests left by
        // the taps are then cleared, so that SentWithin in the replay does not count them.
        Advance(3.0);
        wrapper.requests.clear();
        wrapper.loading = false;
    }
    // Opens the chapter again with skipping on.
    void Replay(const S::State& first) {
        screen->skipMode.SetActive(true);
        Open(first);
    }
    // Waits (at most `limit` seconds) for the screen to send an answer by itself.
    bool SentWithin(double limit) {
        // The limit is measured on the test's clock, so a false result means that much game time
        // passed with nothing sent.
        const double start = clock.Now();
        while (wrapper.requests.empty() && clock.Now() - start < limit) Frame();
        return !wrapper.requests.empty();
    }
    void Answer(const S::State& next) {
        wrapper.Reply(next);
        wrapper.requests.clear();
    }
};

TEST_F(SkipModeTest, HurriesThroughReadLinesAndStopsAtTheFirstUnreadOne) {
    FirstPlay({S::Narrative("The rain had not stopped for three days and three nights."), S::Npc("Mara", "Come in.")});

    Replay(S::Narrative("The rain had not stopped for three days and three nights."));
    Advance(0.55);
    EXPECT_FALSE(screen->isTextTyping) << "a line read before shows whole at once";
    ASSERT_TRUE(SentWithin(1.0)) << "a read line is left at once";
    Answer(S::Npc("Mara", "Come in."));
    ASSERT_TRUE(SentWithin(2.0));
    // The first line not read before: skipping stops there and the player reads it.
    Answer(S::Npc("Mara", "You're late."));
    // Read lines above had at most 2 s to be left; 15 s without a request shows a stop and not
    // just a slow line.
    EXPECT_FALSE(SentWithin(15.0));
    EXPECT_FALSE(screen->skipMode.Active());
    EXPECT_TRUE(screen->readLines.Contains("Mara", "You're late.")) << "now read";
}

TEST_F(SkipModeTest, StopsAtAChoiceAndAnInputEvenIfReadBefore) {
    const S::State line = S::Narrative("Which way?");
    FirstPlay({line, S::Answers({"Left", "Right"})});
    for (const S::State& stop : {S::Answers({"Left", "Right"}), S::Input("Alex", "Your name?")}) {
        // Each stop switches skipping off, so every round has to switch it on again through
        // Replay.
        Replay(line);
        ASSERT_TRUE(SentWithin(2.0));
        Answer(stop);
        EXPECT_FALSE(SentWithin(15.0)) << "a choice or an input is the player's";
        EXPECT_FALSE(screen->skipMode.Active());
        wrapper.loading = false;
    }
    // A tap stops it too.
    Replay(line);
    TapPlayArea();
    EXPECT_FALSE(screen->skipMode.Active());
}

TEST_F(SkipModeTest, ReadLinesAreKeptPerPlayerAndChapterAcrossRuns) {
    ReadLines a;
    a.Open(7, 12);
    a.Mark("Mara", "Come in.");
    // The same line marked twice has to stay one entry, hence the size of 1 below. The second
    // object sees it without any explicit save call.
    a.Mark("Mara", "Come in.");
    ReadLines again;
    again.Open(7, 12);
    EXPECT_EQ(again.Size(), 1u);
    EXPECT_TRUE(again.Contains("Mara", "Come in."));
    EXPECT_FALSE(again.Contains("", "Come in.")) << "the speaker is part of the line";
    ReadLines other;
    other.Open(8, 12);
    EXPECT_FALSE(other.Contains("Mara", "Come in.")) << "another player has not read it";
    // Opening the same object for another player and chapter must not carry over lines from the
    // earlier pair.
    other.Open(7, 13);
    EXPECT_FALSE(other.Contains("Mara", "Come in.")) << "nor is it read in another chapter";
}

}  // namespace
}  // namespace QuilloraTest
