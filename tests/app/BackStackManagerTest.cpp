/*
 * Checks how the screen stack orders, shows, hides and closes screens, and when it lets input
 * through. Each test builds inactive screens under one canvas, pushes, pops or replaces them, and
 * compares a shared log of lifecycle calls with the expected order. Animated transitions finish
 * only as frames pass, so tests look at the state right after the call and again after Advance.
 * Many tests clear the log after their setup, so later comparisons cover only the step under test.
 */
#include "app/BackStackManager.h"

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/CustomScreen.h"
#include "platform/ui/CanvasGroup.h"

namespace QuilloraTest {
namespace {

using Quillora::BackStackManager;
using Quillora::CustomScreen;

// A screen that writes every lifecycle call into a shared log.
class RecScreen : public Platform::ComponentT<RecScreen, CustomScreen> {
public:
    bool openAnim = false;
    bool closeAnim = false;
    // Has to be set before the stack touches the screen, since Note uses it unchecked. The vector
    // belongs to the fixture.
    std::vector<std::string>* log = nullptr;

    bool HasOpenAnim() override { return openAnim; }
    bool HasCloseAnim() override { return closeAnim; }
    void OnScreenInit(const std::vector<std::string>& p) override {
        Note("init");
        CustomScreen::OnScreenInit(p);
    }
    // Only logs, while init, resume and close also run the CustomScreen behaviour after logging.
    void OnScreenPause() override { Note("pause"); }
    void OnScreenResume() override {
        Note("resume");
        CustomScreen::OnScreenResume();
    }
    void OnScreenClose() override {
        Note("close");
        CustomScreen::OnScreenClose();
    }

private:
    void Note(const char* what) { log->push_back(gameObject()->name() + ":" + what); }
};

class BackStackTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        canvas = scene->CreateRoot("UICanvas");
        blocker = canvas->AddChild("UIBlockerForScreenTransitions");
        // The blocker starts inactive. The stack switches it on for the length of a transition,
        // and Blocked reads that state.
        blocker->SetActive(false);
    }
    RecScreen* Screen(const std::string& name, bool animated, bool withGroup = true) {
        // Inserting at the blocker's index pushes the blocker up by one, so it stays the last
        // sibling, above every screen made here.
        auto* go = canvas->AddChild(std::make_unique<Platform::GameObject>(name), blocker->GetSiblingIndex());
        if (withGroup) go->AddComponent<Platform::CanvasGroup>();
        auto* s = go->AddComponent<RecScreen>();
        s->openAnim = s->closeAnim = animated;
        s->log = &log;
        // Screens start hidden, so an active one later was shown by the stack.
        go->SetActive(false);
        return s;
    }
    BackStackManager& stack() { return BackStackManager::Instance(); }
    bool Blocked() const { return blocker->activeSelf(); }
    bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    float Alpha(RecScreen* s) { return s->gameObject()->GetComponent<Platform::CanvasGroup>()->alpha; }
    // Names run from the bottom of the stack to the top.
    std::vector<std::string> Names() { return stack().StackNames(); }

    Platform::GameObject* canvas = nullptr;
    Platform::GameObject* blocker = nullptr;
    std::vector<std::string> log;
};

TEST_F(BackStackTest, PushBlocksInputAndPausesThePreviousScreenWhenTheOpeningEnds) {
    auto* a = Screen("A", false);
    auto* b = Screen("B", true);
    // The slide starts from where the screen stands, so B is first placed at its hidden position.
    b->gameObject()->transform.anchoredPosition = b->hiddenPosition;
    stack().PushScene(a, true);
    EXPECT_FALSE(Blocked());  // A has no opening: finished at once
    log.clear();

    stack().PushScene(b, false);
    EXPECT_TRUE(Blocked());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(b), 0.f);
    // Only B's init has run. A gets its pause when B has finished opening, not when the push is
    // made.
    EXPECT_EQ(log, (std::vector<std::string>{"B:init"}));
    EXPECT_GT(b->gameObject()->GetSiblingIndex(), a->gameObject()->GetSiblingIndex());

    // 0.15 s is half of the opening. In-quad turns 0.5 into 0.25, so of the 400 units from -400 to
    // 0 only 100 are done, giving -300.
    Advance(0.15);
    EXPECT_TRUE(Blocked());
    EXPECT_FALSE(Logged("A:pause"));
    EXPECT_NEAR(b->gameObject()->transform.anchoredPosition.y, -300.f, 3.f);  // in-quad: a quarter of the way
    EXPECT_GT(Alpha(b), 0.f);
    EXPECT_LT(Alpha(b), 1.f);

    // 0.35 s in total, past the end of the opening. The end unblocks input and pauses A.
    Advance(0.2);
    EXPECT_FALSE(Blocked());
    EXPECT_FLOAT_EQ(Alpha(b), 1.f);
    EXPECT_FLOAT_EQ(b->gameObject()->transform.anchoredPosition.y, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"B:init", "A:pause"}));
    EXPECT_TRUE(a->gameObject()->activeSelf());  // not asked to hide
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(BackStackTest, PushWithHideCurrentHidesAtOnceAndPushingTheTopAgainDoesNothing) {
    auto* a = Screen("A", false);
    auto* b = Screen("B", true);
    stack().PushScene(a, true);
    stack().PushScene(b, true);
    // Hiding doesn't wait for the opening, unlike the pause.
    EXPECT_FALSE(a->gameObject()->activeSelf());
    Advance(0.4);
    log.clear();
    // A screen already on top is not initialised again, and the blocker stays off. A blocker
    // raised with no transition to end it would lock the input.
    stack().PushScene(b, true);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(BackStackTest, PopResumesAtOnceAndClosesTheTopAfterItsFade) {
    auto* a = Screen("A", false);
    auto* b = Screen("B", true);
    stack().PushScene(a, true);
    stack().PushScene(b, true);
    Advance(0.4);
    log.clear();

    stack().PopScene();
    EXPECT_TRUE(Blocked());
    // The lower screen is resumed before the fade starts to show it, while B's close waits until B
    // can no longer be seen.
    EXPECT_EQ(log, (std::vector<std::string>{"A:resume"}));
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());  // fading out above A
    EXPECT_GT(b->gameObject()->GetSiblingIndex(), a->gameObject()->GetSiblingIndex());
    Advance(0.15);
    EXPECT_GT(Alpha(b), 0.f);
    Advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"A:resume", "B:close"}));
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));

    log.clear();
    stack().PopScene();  // a single screen stays
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
}

TEST_F(BackStackTest, ReplaceClosesThePreviousScreenWithoutAnimationOnceTheNewOneIsOpen) {
    auto* a = Screen("A", true);
    auto* b = Screen("B", true);
    stack().PushScene(a, true);
    Advance(0.4);
    log.clear();

    stack().ReplaceScene(b, 1);
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(log, (std::vector<std::string>{"B:init"}));
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // A stays visible beneath B until B's opening ends, so no empty canvas shows in between. A
    // then closes at once although it has a closing animation.
    Advance(0.35);
    EXPECT_EQ(log, (std::vector<std::string>{"B:init", "A:close"}));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));

    log.clear();
    // Replacing the top screen with itself changes nothing, so B is neither closed nor initialised
    // a second time.
    stack().ReplaceScene(b, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Blocked());
}

TEST_F(BackStackTest, ReplaceAllClosesEveryScreenAndLeavesOne) {
    auto* a = Screen("A", false);
    auto* b = Screen("B", true);
    auto* c = Screen("C", false);
    auto* d = Screen("D", false);
    stack().PushScene(a, true);
    stack().PushScene(b, true);
    stack().PushScene(c, true);
    Advance(0.4);
    log.clear();

    stack().ReplaceAllScenes(d);
    // The old screens close from top to bottom within the call, before D's init. B's closing
    // animation is skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"C:close", "B:close", "A:close", "D:init"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"D"}));
    EXPECT_TRUE(d->gameObject()->activeSelf());
    for (auto* s : {a, b, c}) EXPECT_FALSE(s->gameObject()->activeSelf());
    Advance(0.4);
    EXPECT_TRUE(d->gameObject()->activeSelf());  // nothing left over closes it later
    EXPECT_FALSE(Blocked());
}

TEST_F(BackStackTest, ScreenWithoutCanvasGroupOpensAndClosesAtOnce) {
    auto* a = Screen("A", false);
    // Asks for both animations but has no CanvasGroup to fade, so push and pop complete inside the
    // call without waiting for a frame.
    auto* b = Screen("B", true, /*withGroup=*/false);
    stack().PushScene(a, true);
    log.clear();
    stack().PushScene(b, false);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(log, (std::vector<std::string>{"B:init", "A:pause"}));
    stack().PopScene();
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // With no fade to wait for, B closes before A resumes. In an animated pop the order is the
    // other way round: resume first, close after the fade.
    EXPECT_EQ(log, (std::vector<std::string>{"B:init", "A:pause", "B:close", "A:resume"}));
}

TEST_F(BackStackTest, ClosedScreenWithOnlyAnOpeningWaitsBelowAndSlidesUpNextTime) {
    auto* a = Screen("A", false);
    auto* b = Screen("B", false);
    b->openAnim = true;  // opens with the slide, closes at once
    stack().PushScene(a, true);
    stack().PushScene(b, true);
    Advance(0.4);
    stack().PopScene();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // An instant close puts the screen back at its hidden position. Left at 0, it would have no
    // way to slide on the next push.
    EXPECT_EQ(b->gameObject()->transform.anchoredPosition, (Platform::Vector2{0, -400}));
    EXPECT_FALSE(Blocked());

    stack().PushScene(b, true);
    Advance(0.15);
    // Same quarter-way point as on a first opening, so the second slide covers the full distance.
    EXPECT_NEAR(b->gameObject()->transform.anchoredPosition.y, -300.f, 3.f);
    Advance(0.2);
    EXPECT_FLOAT_EQ(b->gameObject()->transform.anchoredPosition.y, 0.f);
}

TEST_F(BackStackTest, PopSceneUntilEndsWithTheTargetOnTopAndShown) {
    auto* a = Screen("A", false);
    auto* b = Screen("Home", false);
    auto* c = Screen("C", true);
    auto* d = Screen("D", true);
    for (auto* s : {a, b, c, d}) {
        stack().PushScene(s, true);
        // Each opening gets time to end, so no late pause lands in the log after it is cleared.
        Advance(0.4);
    }
    log.clear();
    stack().PopSceneUntil(b);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Home"}));
    // C lies between the target and the top and closes at once, though it is animated. Only D, the
    // visible top, fades, and its close arrives after Home's resume.
    EXPECT_EQ(log, (std::vector<std::string>{"C:close", "Home:resume"}));
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(Blocked());
    Advance(0.35);
    EXPECT_EQ(log.back(), "D:close");
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_FALSE(Blocked());

    log.clear();
    stack().PopSceneUntil(b);  // already on top
    // A target that isn't in the stack must leave it untouched. Popping until it turned up would
    // close everything.
    stack().PopSceneUntil(d);  // not in the stack
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Home"}));
}

TEST_F(BackStackTest, PopDuringAnOpeningDoesNotLetTheOldOpeningPauseTheResumedScreen) {
    auto* a = Screen("A", false);
    auto* b = Screen("B", true);
    stack().PushScene(a, true);
    stack().PushScene(b, false);
    // The opening is only a third done. If its end still ran after the pop, it would add "A:pause"
    // to the log and leave the resumed screen paused.
    Advance(0.1);
    log.clear();
    stack().PopScene();
    Advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"A:resume", "B:close"}));
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(Blocked());
}

TEST_F(BackStackTest, OrderingSwapsOnlyTheTwoScreens) {
    auto* low = Screen("Low", false);
    auto* mid = Screen("Mid", false);
    auto* high = Screen("High", false);
    stack().PushScene(high, true);
    // Siblings start as Low 0, Mid 1, High 2, blocker 3. Low takes 2 and High takes 0, while Mid
    // and the blocker keep their places.
    stack().PushScene(low, true);  // low goes above high: the two swap places
    EXPECT_EQ(low->gameObject()->GetSiblingIndex(), 2);
    EXPECT_EQ(mid->gameObject()->GetSiblingIndex(), 1);
    EXPECT_EQ(high->gameObject()->GetSiblingIndex(), 0);
    EXPECT_EQ(blocker->GetSiblingIndex(), 3);
}

}  // namespace
}  // namespace QuilloraTest
