/*
 * Plays out what the screen does when the server side turns an answer down. Each test opens a
 * step, sends an answer, and calls the wrapper's onAnswerRefused by hand through Refuse. Then it
 * checks that loading has ended, that the popup gives a reason, and that the player can answer the
 * same step again. The fake wrapper records requests in order, refused ones included, so the
 * second try is found at index 1.
 */
#include "story/GamePlayScreen.h"

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "app/PopupScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::BaseGameWrapper;
using Quillora::UI::PopupScreen;
namespace S = Steps;

// Claims to have a free energy screen and counts how often it is opened instead of showing one.
class FreeEnergyServices : public FakeGamePlayServices {
public:
    int opened = 0;
    bool HasFreeEnergyScreen() override { return true; }
    bool OpenFreeEnergyScreen() override {
        ++opened;
        return false;
    }
};

class AnswerRefusalTest : public GamePlayTest {
protected:
    void Settle() { Advance(3.0); }
    void Refuse(bool outOfEnergy, const std::string& message) {
        // Stops Refuse before it would call an empty callback.
        ASSERT_TRUE(wrapper.onAnswerRefused) << "the screen listens for refusals";
        wrapper.onAnswerRefused(BaseGameWrapper::AnswerRefusal{outOfEnergy, message});
    }
    Platform::InputField* Field() { return Part("InputPanel/Field")->GetComponent<Platform::InputField>(); }
    Platform::Button* Answer(int i) {
        return Part("AnswersPanel/Answer" + std::to_string(i))->GetComponent<Platform::Button>();
    }
    PopupScreen* Popup() { return PopupScreen::Instance.Get(); }
    std::string PopupMessage() { return Popup()->parts().message->text; }
};

TEST_F(AnswerRefusalTest, ConsumableRefusalKeepsTheStepAnswerableWithItsFreeOption) {
    auto step = S::Answers({"Give her your scarf.", "Walk on."});
    // Prices run parallel to the answers: the first option costs 2, the second 0, and 0 means free
    // and shows no price.
    step.answerPrices = std::make_shared<std::vector<int>>(std::vector<int>{2, 0});
    Open(step);
    Settle();
    // The paid option carries its price; the free one none.
    EXPECT_TRUE(Shown("AnswersPanel/Answer0/Price"));
    EXPECT_EQ(Part("AnswersPanel/Answer0/Price/Value")->GetComponent<Platform::Text>()->text, "2");
    EXPECT_FALSE(Shown("AnswersPanel/Answer1/Price"));

    screen->OnAnswerButton(0);
    // Leaves time for the chosen answer to be sent; the refusal must come after the request.
    Advance(1.0);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    EXPECT_TRUE(wrapper.loading);
    Refuse(true, "You do not have enough energy for this.");
    Frame();

    EXPECT_FALSE(wrapper.loading) << "no path leaves the loading panel up";
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->PopupState());
    EXPECT_EQ(PopupMessage(), "You do not have enough energy for this.");
    EXPECT_TRUE(Shown("AnswersPanel/Answer0")) << "the step stays";
    EXPECT_FALSE(Answer(0)->interactable) << "the unaffordable option is set aside";
    EXPECT_TRUE(Answer(1)->interactable);
    Popup()->OkayClickEvent();
    Advance(0.5);

    screen->OnAnswerButton(1);
    Advance(1.0);
    ASSERT_EQ(wrapper.requests.size(), 2u);
    // Buttons count from 0 but requests from 1, so button 1 is sent as answer 2.
    EXPECT_EQ(wrapper.requests[1].answer, 2);
    // The free option leads on as any answer does, and the next step offers everything again.
    auto next = S::Answers({"Left.", "Right."});
    // The first option has a price again, so the check below shows that setting it aside belonged
    // to the refused step and not to the button.
    next.answerPrices = std::make_shared<std::vector<int>>(std::vector<int>{1, 0});
    wrapper.Reply(next);
    Settle();
    EXPECT_TRUE(Answer(0)->interactable);
    EXPECT_TRUE(Shown("AnswersPanel/Answer0/Price"));
}

TEST_F(AnswerRefusalTest, OutOfEnergyOffersTheFreeEnergyScreenWhenOneIsInstalled) {
    FreeEnergyServices freeEnergy;
    screen->SetServices(freeEnergy);
    Open(S::Npc("Mara", "Pay up."));
    Settle();
    TapPlayArea();
    Advance(1.0);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    Refuse(true, "");
    Frame();
    ASSERT_TRUE(Popup()->PopupState());
    EXPECT_FALSE(PopupMessage().empty()) << "a refusal without text still says why";
    // Closing the popup is what leads on to the free energy screen, so the count is read after
    // this.
    Popup()->OkayClickEvent();
    Advance(0.5);
    EXPECT_EQ(freeEnergy.opened, 1);
    // The way on is open again: a tap sends the step's answer anew.
    TapPlayArea();
    Advance(1.0);
    EXPECT_EQ(wrapper.requests.size(), 2u);
    // `freeEnergy` ends with this test body while the screen lives on in the fixture, so the
    // fixture's own services are put back first.
    screen->SetServices(services);
}

TEST_F(AnswerRefusalTest, EveryInputStepStartsEmptyFocusedAndPlainAndARefusalAsksAgain) {
    // Text from an earlier step, which opening the input step has to clear.
    Field()->SetText("left over from before");
    Open(S::Input("Mara", "What is your name?"));
    Settle();
    Platform::InputField* field = Field();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFocused());

    field->TypeText("<b>Tom</b>");
    auto* shown = field->textComponent.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->richText) << "markup typed by the player is shown as typed";
    EXPECT_EQ(shown->text, "<b>Tom</b>");

    field->Submit();  // Enter
    Advance(1.0);
    ASSERT_EQ(wrapper.requests.size(), 1u);
    // The typed text goes out unchanged, markup included; plain display is a matter of the text
    // component alone.
    EXPECT_EQ(wrapper.requests[0].text, "<b>Tom</b>");

    Refuse(false, "This name cannot be used.");
    Frame();
    EXPECT_FALSE(wrapper.loading);
    ASSERT_TRUE(Popup()->PopupState());
    EXPECT_EQ(PopupMessage(), "This name cannot be used.");
    Popup()->OkayClickEvent();
    Advance(0.5);
    EXPECT_TRUE(Shown("InputPanel")) << "asked again, not sent home";
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFocused());

    field->TypeText("Tom");
    // The second answer goes through the OK handler, where the first used Enter, so both ways of
    // sending are covered.
    screen->OnInputDataOK();
    Advance(1.0);
    ASSERT_EQ(wrapper.requests.size(), 2u);
    EXPECT_EQ(wrapper.requests[1].text, "Tom");
}

}  // namespace
}  // namespace QuilloraTest
