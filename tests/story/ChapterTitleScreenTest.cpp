/*
 * Drives the chapter title screen frame by frame, from its opening to the hand-over to gameplay.
 * The fixture puts recording screens in the place of gameplay and home, and the tests fire the
 * wrapper's progress and data-loaded callbacks by hand, so loading takes exactly as long as a test
 * wants. Advance then moves time on, and the checks look at texts, cover and door positions, the
 * back stack and the arguments the gameplay screen was opened with.
 */
#include "story/ChapterTitleScreen.h"

#include "StoryTest.h"
#include "app/BackStackManager.h"
#include "app/PushTags.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace QuilloraTest {
namespace {

using Quillora::BackStackManager;
using Quillora::GamePlay::ChapterTitleScreen;

class TitleTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        gameplay = RecordingScreen::Make(canvas, "GamePlayScreen");
        home = RecordingScreen::Make(canvas, "HomeScreen");
        root->homeScreen = home;
        title = ChapterTitleScreen::Create(canvas, &wrapper, gameplay);
        ASSERT_NE(title, nullptr);
        BackStackManager::Instance().PushScene(home, true, {});
        Frame();
        // These arguments are the source of what the first test expects: chapter 3 is started and
        // the texts read "Chapter 3" and "The Drowned Bell".
        BackStackManager::Instance().ReplaceScene(title, 1, {"3", "3", "The Drowned Bell"});
        Frame();
    }
    bool DoorsShown() const {
        return title->imgCoverClosing1->gameObject()->activeSelf() &&
               title->imgCoverClosing2->gameObject()->activeSelf();
    }

    RecordingScreen* gameplay = nullptr;
    RecordingScreen* home = nullptr;
    ChapterTitleScreen* title = nullptr;
};

TEST_F(TitleTest, OpeningStartsTheChapterAndShowsItsNames) {
    EXPECT_EQ(wrapper.started, std::vector<int>{3});
    EXPECT_EQ(title->textTitle->text, "Chapter 3");
    EXPECT_EQ(title->textDescShadow->text, "The Drowned Bell");
    EXPECT_EQ(Quillora::PushTags::Recorded().at("current_chapter_id"), "3");
    EXPECT_FALSE(DoorsShown());
    // The texts slide from the upper half to the lower half in 1 s; the cover rises in 2 s.
    Advance(1.05);
    EXPECT_NEAR(title->textFrame->transform.anchorMax.y, 0.5f, 1e-4);
    EXPECT_LT(title->imgCoverTransparent->gameObject()->transform.anchoredPosition.y, -1.f);
    // Brings the total to 2.05 s, just past the 2 s rise; at 1.05 s the cover was still about half
    // way up.
    Advance(1.0);
    EXPECT_NEAR(title->imgCoverTransparent->gameObject()->transform.anchoredPosition.y, 0.f, 0.01);

    // Progress of a slow download: the running count out of the batch.
    wrapper.onProgress("harbor", 0, 0);
    // A total of 0 leaves the text empty instead of showing "(0/0)".
    EXPECT_EQ(title->textLoadingProgress->text, "");
    for (int i = 1; i <= 12; ++i) wrapper.onProgress("pic", i, 12);
    EXPECT_EQ(title->textLoadingProgress->text, "Loading (12/12)");
}

// The doors start at the later of 3 s and the moment the data is ready, and gameplay opens 0.5 s
// after that: data at 0.1 s gives 3.0 and 3.5, data at 5.0 s gives 5.0 and 5.5.
TEST_F(TitleTest, TheCurtainStaysAtLeastThreeSecondsAndTheDoorsGetHalfASecond) {
    struct Case {
        double readyAt;     // seconds after the opening
        double doorsAt;     // when the doors start closing
        double gameplayAt;  // when the gameplay screen is opened
    };
    for (const Case c : {Case{0.1, 3.0, 3.5}, Case{5.0, 5.0, 5.5}}) {
        SCOPED_TRACE(c.readyAt);
        // Emptied for each case, because the check below expects exactly one opening per pass.
        gameplay->opened.clear();
        double now = 0;
        auto to = [&](double t) {
            Advance(t - now);
            now = t;
        };
        to(c.readyAt);
        wrapper.onDataLoaded();
        // With late data the doors start at once, so there is no moment between the two at which
        // they must still be hidden.
        if (c.doorsAt > c.readyAt) {
            to(c.doorsAt - 0.05);
            EXPECT_FALSE(DoorsShown());
        }
        to(c.doorsAt + 0.05);
        EXPECT_TRUE(DoorsShown());
        to(c.gameplayAt - 0.05);
        EXPECT_TRUE(gameplay->opened.empty());
        to(c.gameplayAt + 0.05);
        ASSERT_EQ(gameplay->opened.size(), 1u);
        EXPECT_EQ(gameplay->opened[0], (std::vector<std::string>{"3", "Chapter 3", "The Drowned Bell"}));
        Frame();
        EXPECT_EQ(BackStackManager::Instance().PeekScene(), gameplay);
        // The doors had met by then.
        EXPECT_NEAR(title->imgCoverClosing1->gameObject()->transform.anchoredPosition.y, 4.f, 0.01);
        EXPECT_NEAR(title->imgCoverClosing2->gameObject()->transform.anchoredPosition.y, -4.f, 0.01);
        // Again for the second case.
        BackStackManager::Instance().ReplaceScene(title, 1, {"3", "3", "The Drowned Bell"});
        Frame();
    }
}

TEST_F(TitleTest, BackDuringLoadingGoesHomeAndTheChapterNeverOpens) {
    Advance(1.0);
    Frame(1.0 / 60, /*backKey=*/true);
    Frame();
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), home);
    wrapper.onDataLoaded();
    // Longer than the 3 s curtain and the 0.5 s of the doors together, so a timer left running
    // would have opened gameplay by now.
    Advance(5.0);
    EXPECT_TRUE(gameplay->opened.empty());
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), home);
}

}  // namespace
}  // namespace QuilloraTest
