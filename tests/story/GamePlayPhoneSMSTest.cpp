/*
 * Checks the message phone: its slide in and out, the bubbles it collects and the colours of the
 * names on them. ShowPhoneInAnim with a correspondent id first requests that conversation's
 * history, and messages started meanwhile wait on state_isWaitingForSMSHistory; id 0 skips the
 * request. The tests start the message routines through the scheduler, step time forward, and then
 * read the bubbles back from the phone's views.
 */
#include "story/GamePlayPhoneSMS.h"

#include "StoryTest.h"
#include "app/PopupScreen.h"
#include "app/Utils.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/SMSView.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::GamePlayPhoneSMS;
using Quillora::GamePlay::GamePlayScreenState;
using Quillora::GamePlay::SMSView;
using Quillora::Helpers::Utils;

// Six items, of which four become bubbles: Mara, You, Ivo and Nobody. The item with an empty texts
// list and the one of type system add nothing. Mara's text carries markup that must not reach the
// bubble, and Nobody has no gender, to show which colour is then used.
constexpr const char* HISTORY = R"({"status":"success","errors":[],"payload":{"items":[
  {"type":"npc","name":"Mara","gender":"female","texts":[{"text":"<span>Still there?</span>"}]},
  {"type":"me","name":"You","texts":[{"text":"Yes!"}]},
  {"type":"npc","name":"Ivo","gender":"male","texts":[{"text":"Hello"}]},
  {"type":"npc","name":"Nobody","texts":[{"text":"no gender"}]},
  {"type":"npc","name":"Empty","gender":"male","texts":[]},
  {"type":"system","name":"x","texts":[{"text":"ignored"}]}]}})";

struct Bubble {
    std::string sender, text;
    Platform::Color color;
};

class SMSPhoneTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        phone = GamePlayPhoneSMS::Create(canvas, -1, &wrapper);
        ASSERT_NE(phone, nullptr);
        go = phone->gameObject();
        // Taken before CustomInit moves the phone down to -2000; this is where the slide in has to
        // end.
        shown = go->transform.anchoredPosition;
        phone->CustomInit();
    }
    // Flattens the phone's messages, in their order, to sender, text and the colour of the
    // sender's name, so the tests can compare plain values.
    std::vector<Bubble> Bubbles() {
        std::vector<Bubble> out;
        for (auto* b : phone->Messages()) {
            auto* v = b->GetComponent<SMSView>();
            out.push_back({v->headerText->text, v->text->text, v->headerText->color});
        }
        return out;
    }
    // SetupNPC is a routine that may have to wait for the history, so it is handed to the
    // scheduler with the phone as its owner and does its work over later frames.
    void StartNPC(const std::string& who, const std::string& text, const std::string& gender) {
        GamePlayScreenState s;
        s.npcHeaderText = who;
        s.text = text;
        s.gender = gender;
        Platform::Scheduler::Instance().StartRoutine(phone, phone->SetupNPC(s));
    }

    GamePlayPhoneSMS* phone = nullptr;
    Platform::GameObject* go = nullptr;
    Platform::Vector2 shown;
};

TEST_F(SMSPhoneTest, CorrespondentsHistoryFillsThePhoneBeforeTheStepsMessage) {
    server.Answer("/chapters/current/sms/7", HISTORY);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(go->transform.anchoredPosition.y, -2000.f);

    phone->ShowPhoneInAnim(7);
    EXPECT_TRUE(phone->state_isWaitingForSMSHistory);
    // The step's message comes before the history and must still end up last.
    StartNPC("Mara", "Look at the pier.", "female");
    ASSERT_TRUE(PumpUntil([&] { return !phone->state_isWaitingForSMSHistory; }));
    // The step's routine was held back by the flag; one more frame lets it resume and add its
    // bubble.
    Frame();
    ASSERT_EQ(RequestsTo("/chapters/current/sms/7"), 1u);

    const auto b = Bubbles();
    // Four from the history plus the step's own message.
    ASSERT_EQ(b.size(), 5u);
    const Platform::Color me = Utils::Color("#FEA005"), male = Utils::Color("#03A9F4"),
                          female = Utils::Color("#E83687");
    EXPECT_EQ(b[0].sender, "Mara");
    EXPECT_EQ(b[0].text, "Still there?");
    EXPECT_EQ(b[0].color, female);
    EXPECT_EQ(b[1].sender, "You");
    EXPECT_EQ(b[1].color, me);
    EXPECT_EQ(b[2].color, male);
    EXPECT_EQ(b[3].sender, "Nobody");
    EXPECT_EQ(b[3].color, female);
    EXPECT_EQ(b[4].text, "Look at the pier.");

    // Slides in once the history is there; showing again asks for nothing.
    EXPECT_TRUE(go->activeSelf());
    Advance(1.1);
    EXPECT_NEAR(go->transform.anchoredPosition.y, shown.y, 0.01);
    phone->ShowPhoneInAnim(7);
    PumpUntil([] { return true; });
    EXPECT_EQ(RequestsTo("/sms/"), 1u);

    // A later step of the same conversation adds below, without a new request.
    Platform::Scheduler::Instance().StartRoutine(phone, phone->SetupMe("You", "On my way."));
    Frame();
    EXPECT_EQ(Bubbles().back().text, "On my way.");
    EXPECT_EQ(RequestsTo("/sms/"), 1u);
}

TEST_F(SMSPhoneTest, WithoutCorrespondentThePhoneSlidesInAtOnceAndOutAgain) {
    phone->ShowPhoneInAnim(0);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(phone->state_isWaitingForSMSHistory);
    // The slide is under way at 0.6 s while the scale has not begun; at 0.6 + 0.7 = 1.3 s both
    // have finished.
    Advance(0.6);
    // The scale only starts at 0.7 s.
    EXPECT_FLOAT_EQ(go->transform.localScale.x, 0.5f);
    EXPECT_GT(go->transform.anchoredPosition.y, -2000.f);
    Advance(0.7);
    EXPECT_NEAR(go->transform.anchoredPosition.y, shown.y, 0.01);
    EXPECT_NEAR(go->transform.localScale.x, 1.f, 1e-4);
    EXPECT_EQ(server.Requests().size(), 0u);

    Platform::Scheduler::Instance().StartRoutine(phone, phone->SetupMe("You", "Hi"));
    phone->HidePhoneOutAnim();
    Advance(1.05);
    EXPECT_NEAR(go->transform.anchoredPosition.y, -2000.f, 0.01);
    EXPECT_NEAR(go->transform.localScale.x, 0.5f, 1e-4);
    // Out of view but kept, bubbles and all, until cleared.
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(phone->Messages().size(), 1u);
    phone->ClearMessagesContainer();
    EXPECT_TRUE(phone->Messages().empty());

    phone->CustomInit();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(phone->hidden);
}

// The waiting flag is cleared by a successful history only. After an error the popup comes up, the
// step's message stays unshown and the phone stays off.
TEST_F(SMSPhoneTest, AFailingHistoryKeepsTheStepsMessagesWaiting) {
    server.Answer("/chapters/current/sms/3", R"({"status":"error","errors":["conversation unavailable"]})");
    phone->ShowPhoneInAnim(3);
    StartNPC("Ivo", "Hi", "male");
    // Waiting for the popup proves that the error has arrived; without it the checks below would
    // also pass while the request was still under way.
    ASSERT_TRUE(PumpUntil([&] { return Quillora::UI::PopupScreen::Instance->PopupState(); }));
    Advance(2.0);
    EXPECT_TRUE(phone->state_isWaitingForSMSHistory);
    EXPECT_TRUE(phone->Messages().empty());
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SMSPhoneTest, StepsNamePlateTakesTheThemeColour) {
    Quillora::ConfigBig::RootObject config;
    config.payload.ui.theme = Quillora::ConfigBig::Theme{};
    config.payload.ui.theme->gameplay_label_male_background_color = "#112233";
    config.payload.ui.theme->gameplay_label_female_background_color = "#445566";
    root->gameData->SetBigConfig(config);
    phone->ShowPhoneInAnim(0);
    StartNPC("Ivo", "a", "male");
    StartNPC("Mara", "b", "female");
    StartNPC("Kim", "c", "");
    // One frame is enough for all three, as id 0 leaves no history to wait for.
    Frame();
    const auto b = Bubbles();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].color, Utils::Color("#112233"));
    EXPECT_EQ(b[1].color, Utils::Color("#445566"));
    // An empty gender takes the female colour, with a theme as well as without one.
    EXPECT_EQ(b[2].color, Utils::Color("#445566"));
}

TEST_F(SMSPhoneTest, TheHeadersAvatarTakesTheContactsGenderColour) {
    auto* avatar = go->Find("Screen/Header/Avatar")->GetComponent<Platform::Image>();
    phone->ShowPhoneInAnim(0);
    // Both genders run on the same open phone, so the second pass shows that a new message
    // replaces the colour and header left by the first.
    for (const auto& [gender, colour] : {std::pair{"male", "#03A9F4"}, std::pair{"female", "#E83687"}}) {
        SCOPED_TRACE(gender);
        StartNPC("Theo", "Hello", gender);
        Frame();
        EXPECT_EQ(avatar->color, Utils::Color(colour));
        EXPECT_EQ(go->Find("Screen/Header/HeaderText")->GetComponent<Platform::Text>()->text, "Theo");
    }
}

}  // namespace
}  // namespace QuilloraTest
