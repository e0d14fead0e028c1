/*
 * Checks how a line of text is typed out over virtual time: when it starts, what is visible in
 * between and when the completion event comes. The fixture's listener counts the events and notes
 * the time and the visible text of the latest one; the tests then compare these after typing,
 * skipping, restarting or switching the object off.
 */
#include "story/TextTypewriterEffect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "platform/ui/Text.h"

namespace QuilloraTest {
namespace {

using Quillora::TypeWriter::TextTypewriterEffect;

class TypewriterTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto* go = scene->CreateRoot("Line");
        text = go->AddComponent<Platform::Text>();
        // Gives the component something to clear; the first test expects an empty text after the
        // start.
        text->text = "left over";
        tw = go->AddComponent<TextTypewriterEffect>();
        tw->PrintCompleted.AddListener([this] {
            ++completed;
            completedAt = Platform::Time::time();
            // Copied at the moment of the event, because a blinking cursor goes on changing the
            // text afterwards.
            shownAtCompletion = text->text;
        });
        Frame();  // the component starts
    }

    Platform::Text* text = nullptr;
    TextTypewriterEffect* tw = nullptr;
    int completed = 0;
    double completedAt = -1;
    std::string shownAtCompletion;
};

TEST_F(TypewriterTest, StartClearsTheTextAndSpeedsUp) {
    EXPECT_TRUE(tw->ok);
    EXPECT_EQ(text->text, "");
    EXPECT_FLOAT_EQ(tw->interval, TextTypewriterEffect::INTERVAL_STARTED);
}

TEST_F(TypewriterTest, CompletionComesOneIntervalAfterTheLastCharacter) {
    struct Case {
        const char* text;
        float delay;
        size_t units;
    };
    // "é" is one unit, the emoji two.
    const Case cases[] = {
        {"Hello", 0.f, 5}, {"Hello there, friend.", 0.25f, 20}, {"caf\xC3\xA9 \xF0\x9F\x98\x80", 0.1f, 7}};
    // The third text has 10 bytes but 7 units: five for the word and the blank, two for the emoji.
    // Its event is due 0.1 s plus 7 intervals after the start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        completed = 0;
        tw->StartDelay = c.delay;
        const double start = Platform::Time::time();
        tw->TypeText(c.text);
        // The extra 0.2 s is about 12 frames, so a slightly late event still arrives and fails on
        // its time.
        Advance(c.delay + c.units * tw->interval + 0.2);
        ASSERT_EQ(completed, 1);
        const double expected = start + c.delay + c.units * tw->interval;
        // Frames are 1/60 s: the event lands within a frame or two of the exact time.
        EXPECT_NEAR(completedAt, expected, 2.5 / 60.0);
        EXPECT_EQ(shownAtCompletion, c.text);
    }
}

TEST_F(TypewriterTest, RevealsOneUnitAtATimeWithoutBrokenCharacters) {
    tw->TypeText(
        "a\xF0\x9F\x98\x80"
        "b");
    std::vector<std::string> seen;
    // At most 30 frames, or 0.5 s. Only changes are kept, so seen lists the distinct stages in
    // order.
    for (int i = 0; i < 30 && completed == 0; ++i) {
        Frame();
        if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
    }
    for (const auto& s : seen) EXPECT_EQ(s.find("\xEF\xBF\xBD"), std::string::npos) << "replacement mark shown";
    EXPECT_EQ(seen.back(),
              "a\xF0\x9F\x98\x80"
              "b");
    // An empty first stage would have been recorded, so the first character must already show in
    // the first frame.
    EXPECT_EQ(seen.front(), "a");
}

TEST_F(TypewriterTest, SkipDuringTheDelayShowsAllOnceAndTypingNeverBegins) {
    tw->StartDelay = 1.0f;
    tw->TypeText("Never typed.");
    Advance(0.3);
    tw->Skip();
    EXPECT_EQ(text->text, "Never typed.");
    EXPECT_EQ(completed, 1);
    // Runs well past the 1 s delay: typing that was still pending would start now and raise a
    // second event.
    Advance(2.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(text->text, "Never typed.");
}

TEST_F(TypewriterTest, SkipAfterCompletionRaisesTheEventAgain) {
    tw->TypeText("Hi");
    Advance(0.5);
    ASSERT_EQ(completed, 1);
    // Skip raises the event even when nothing is left to type, so listeners must cope with a
    // second call for the same text.
    tw->Skip();
    EXPECT_EQ(completed, 2);
}

TEST_F(TypewriterTest, RestartDropsTheOldTextsCompletion) {
    tw->TypeText("The first text is long enough to still be typing.");
    Advance(0.2);
    tw->TypeText("Second");
    // Checked before any frame runs: the call itself must remove the old text. The count of 1
    // below shows that the first text never completed.
    EXPECT_EQ(text->text.find("The first"), std::string::npos);
    Advance(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(shownAtCompletion, "Second");
}

TEST_F(TypewriterTest, EmptyTextCompletesAtOnceShowingNothing) {
    tw->TypeText("");
    Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(text->text, "");
}

TEST_F(TypewriterTest, CursorBlinksBehindTheText) {
    tw->Cursor = true;
    tw->CursorInterval = 0.5f;
    tw->TypeText("Ok");
    Advance(0.3);
    ASSERT_EQ(completed, 1);
    // The cursor is part of the text component's content, so code that reads the text back gets it
    // too.
    EXPECT_EQ(shownAtCompletion, "Ok_");
    std::set<std::string> phases;
    // Samples are one CursorInterval apart, so they fall in alternating phases, and the set
    // reduces four samples to the two forms.
    for (int i = 0; i < 4; ++i) {
        Advance(0.5);
        phases.insert(text->text);
    }
    EXPECT_EQ(phases, (std::set<std::string>{"Ok", "Ok_"}));
}

TEST_F(TypewriterTest, DisablingStopsWithoutTheEvent) {
    tw->TypeText("Interrupted text.");
    Advance(0.1);
    // Unlike Skip, switching the object off ends the typing silently, so a listener waiting for
    // completion gets no call.
    tw->gameObject()->SetActive(false);
    Advance(2.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tw->n, -1);
    EXPECT_TRUE(tw->t1.empty());
}

TEST_F(TypewriterTest, BackKeySkipsWhenAllowed) {
    tw->TypeText("Press back to see all of this.");
    Frame(1.0 / 60.0, true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(text->text, "Press back to see all of this.");
    // With the flag off the same key press must not finish the text, so the count stays at the 1
    // from the first text.
    tw->ESC = false;
    tw->TypeText("Not this time around, though.");
    Frame(1.0 / 60.0, true);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace QuilloraTest
