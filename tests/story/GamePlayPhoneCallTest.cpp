/*
 * Plays two complete calls on the call phone and checks where the panel and its two icons stand
 * after each stage. SetUp records the laid-out positions before CustomInit puts the phone away,
 * and the test compares later frames with them. The stages build on each other: show, let the
 * icons travel, hide, then show again.
 */
#include "story/GamePlayPhoneCall.h"

#include "StoryTest.h"
#include "platform/ui/Image.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::GamePlayPhoneCall;

class CallPhoneTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        call = GamePlayPhoneCall::Create(canvas, -1);
        ASSERT_NE(call, nullptr);
        go = call->gameObject();
        shownY = go->transform.anchoredPosition.y;
        hangupX = X(call->iconHangup);
        answerX = X(call->iconAnswer);
        call->CustomInit();
    }
    static float X(const Platform::Handle<Platform::Image>& i) { return i->gameObject()->transform.anchoredPosition.x; }

    GamePlayPhoneCall* call = nullptr;
    Platform::GameObject* go = nullptr;
    float shownY = 0, hangupX = 0, answerX = 0;
};

TEST_F(CallPhoneTest, TheCallIsTakenOnScreenAndTheIconsComeBackForTheNextCall) {
    // If the hang-up icon already rested at x 0, the later checks that it travels to 0 would pass
    // without any movement.
    ASSERT_NE(hangupX, 0.f);
    EXPECT_FALSE(go->activeSelf());
    // The second round starts from what the first hide left behind, so it fails if the icons are
    // not put back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        call->ShowPhoneInAnim();
        EXPECT_TRUE(go->activeSelf());
        Advance(1.15);
        // Up and full size; the icons have not moved yet.
        EXPECT_NEAR(go->transform.anchoredPosition.y, shownY, 0.01);
        EXPECT_FLOAT_EQ(X(call->iconAnswer), answerX);
        EXPECT_FLOAT_EQ(X(call->iconHangup), hangupX);
        Advance(0.6);
        EXPECT_NEAR(X(call->iconAnswer), GamePlayPhoneCall::ANSWER_ICON_AWAY_X, 0.01);
        EXPECT_NEAR(X(call->iconHangup), 0.f, 0.01);

        // A second call step changes nothing.
        call->ShowPhoneInAnim();
        Advance(1.0);
        EXPECT_NEAR(X(call->iconHangup), 0.f, 0.01);

        call->HidePhoneOutAnim();
        Advance(0.9);
        EXPECT_NEAR(X(call->iconHangup), 0.f, 0.01);
        Advance(0.2);
        EXPECT_NEAR(go->transform.anchoredPosition.y, -2000.f, 0.01);
        EXPECT_NEAR(go->transform.localScale.x, 0.5f, 1e-4);
        EXPECT_FLOAT_EQ(X(call->iconAnswer), answerX);
        EXPECT_FLOAT_EQ(X(call->iconHangup), hangupX);
        // Hiding moves and shrinks the object but leaves it active; CustomInit switches it off.
        EXPECT_TRUE(go->activeSelf());
    }
    call->CustomInit();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(call->hidden);
}

}  // namespace
}  // namespace QuilloraTest
