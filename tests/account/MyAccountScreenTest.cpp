/*
 * Exercises the account page: the player's name and its price, the settings switches, deleting
 * games, the language chooser and signing out. Most tests begin with OpenAccount, which scripts
 * the name reply, starts the game signed in as a guest and pushes the page. They then work the
 * controls and check both what the page shows and which requests went out. Recorded requests are
 * cleared before a step whose traffic is counted, because start-up sends requests of its own.
 */
#include "account/AccountFixture.h"
#include "app/AudioManager.h"
#include "app/LocalizeFallback.h"
#include "platform/ui/Toggle.h"

namespace QuilloraTest {
namespace {

const std::string ROWS = "MyAccountScreen/Scroll/Viewport/Content/";

// Stands in for the shell's side of the page and counts the calls, so a test can tell that the
// page asked for the chooser or reported its closing.
class Services : public Quillora::Account::AccountServices {
public:
    bool HasLanguageChooser() const override { return true; }
    void OpenLanguageChooser() override { ++languageOpened; }
    void AfterAccountScreenClosed() override { ++closed; }
    int languageOpened = 0;
    int closed = 0;
};

class MyAccountTest : public AccountTest {
protected:
    // The reply is set before Open, since the game may ask for the name during start-up, and the
    // price in it decides the text beside the name. The fixture keeps its own pointer to the
    // services so that tests can read the counters afterwards.
    void OpenAccount(int price = 15) {
        answers["/username"] = R"({"status":"success","errors":[],)" + Session(4, 3, 20, 2) +
                               R"(,"payload":{"username":"Kim","price":)" + std::to_string(price) + "}}";
        services = std::make_shared<Services>();
        Open(true, services);
        Push(screens.myAccount);
        // Lets the request made on opening come back, so the name and price are on the page when
        // the test goes on.
        Settle();
        ASSERT_EQ(Top(), "MyAccountScreen");
    }
    Platform::Toggle* ToggleAt(const std::string& row) {
        return canvas->Find(ROWS + row)->GetComponent<Platform::Toggle>();
    }
    std::shared_ptr<Services> services;
};

// Zero and negative prices both give the free text; 15 is put into the priced text in place of its
// placeholder, and the page and the game data must agree with it.
TEST_F(MyAccountTest, ThePriceTextFollowsTheServersPrice) {
    OpenAccount(15);
    EXPECT_EQ(Quillora::Account::MyAccountScreen::PriceText(0), Quillora::Localize("CHANGE_GAME_NAME_FREE_TEXT"));
    EXPECT_EQ(Quillora::Account::MyAccountScreen::PriceText(-3), Quillora::Localize("CHANGE_GAME_NAME_FREE_TEXT"));
    const std::string priced = Quillora::Account::MyAccountScreen::PriceText(15);
    EXPECT_NE(priced.find("15"), std::string::npos) << priced;
    EXPECT_EQ(priced.find("{{ price }}"), std::string::npos);
    EXPECT_EQ(TextAt(ROWS + "NamePrice"), priced);
    EXPECT_EQ(Input(ROWS + "InputUserName"), "Kim");
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->ChangePAPrice, 15);
}

TEST_F(MyAccountTest, EachOpeningAsksTheServerForTheNameAndItsPrice) {
    // At start-up the server has no price to give yet; the page asks again when it opens.
    services = std::make_shared<Services>();
    Open(true, services);
    // The second round changes the price from 15 to 20, so a page that kept its first answer would
    // fail here.
    for (int price : {15, 20}) {
        SCOPED_TRACE(price);
        answers["/username"] = R"({"status":"success","errors":[],)" + Session(4, 3, 20, 2) +
                               R"(,"payload":{"username":"Kim","price":)" + std::to_string(price) + "}}";
        // Drops what start-up or the previous round sent, so the count of one below belongs to
        // this opening alone.
        server.ClearRequests();
        Push(screens.myAccount);
        Settle();
        ASSERT_EQ(Top(), "MyAccountScreen");
        EXPECT_EQ(Calls("/username").size(), 1u);
        EXPECT_EQ(TextAt(ROWS + "NamePrice"), Quillora::Account::MyAccountScreen::PriceText(price));
        EXPECT_EQ(Input(ROWS + "InputUserName"), "Kim");
        // The page has to leave the stack before the next round, so that the push opens it anew.
        screens.myAccount->CloseClickEvent();
        Run(0.5);
    }
}

TEST_F(MyAccountTest, WithoutASessionTheNameIsNotAskedFor) {
    Open(false);
    server.ClearRequests();
    // Called directly, without opening the page, to show that the check for a session lies in the
    // loading itself.
    screens.myAccount->LoadUserName();
    Settle();
    EXPECT_TRUE(Calls("/username").empty());
}

TEST_F(MyAccountTest, ANameIsSentTrimmedAndOnlyWhenItChanged) {
    OpenAccount();
    auto* field = canvas->Find(ROWS + "InputUserName")->GetComponent<Platform::InputField>();
    server.ClearRequests();
    // Trimmed, this equals the current name Kim, so there is nothing to rename and nothing to pay
    // for.
    screens.myAccount->UpdateUserName("  Kim  ");
    Settle();
    EXPECT_TRUE(Calls("/username").empty()) << "only surrounding spaces differ";

    // The first session number is 1 here and 4 in OpenAccount, so an EnergyDaily of 1 at the end
    // proves the counters came from this reply.
    answers["/username"] =
        R"({"status":"success","errors":[],)" + Session(1, 3, 20, 2) + R"(,"payload":{"username":"Nedra","price":15}})";
    drops["/username"] = 1;  // the rename is paid for, but its first answer is lost
    // The name is sent when editing ends, so the field is entered, changed and left as a player
    // would do it.
    field->ActivateInputField();
    field->SetText("  Nedra ");
    field->DeactivateInputField();
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    auto sent = Calls("/username");
    ASSERT_EQ(sent.size(), 2u) << "the engine asks once more, under the same key";
    for (const auto& s : sent) {
        EXPECT_EQ(s.method, "PUT");
        EXPECT_EQ(nlohmann::json::parse(s.body)["username"], "Nedra");
    }
    // Both attempts carry the same 32-character key, which lets a server recognise the second as a
    // repeat of one paid rename and not a new one.
    EXPECT_EQ(sent[0].idempotencyKey.size(), 32u);
    EXPECT_EQ(sent[1].idempotencyKey, sent[0].idempotencyKey);
    EXPECT_EQ(PopupMessage(), Quillora::Localize("UPDATE_DONE"));
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->Username(), "Nedra");
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->EnergyDaily, 1) << "the counters the server charged";
}

// Goes through the delete button three times: with no choice, with a choice answered No, and with
// the same choice answered Yes.
TEST_F(MyAccountTest, AGuestSeesTheWaysToAnAccountAndDeletingAsksFirst) {
    OpenAccount();
    EXPECT_TRUE(ActiveAt(ROWS + "MergeAccount")) << "the stored sign-in is a guest";
    EXPECT_FALSE(ActiveAt(ROWS + "DeleteGroup/DeleteAllGames"));
    Press(ROWS + "MergeAccount/BtnNoAccountYet");
    Run(0.5);
    EXPECT_EQ(Top(), "SignupQuilloraAccount");
    Press("SignupQuilloraAccount/BtnBackArrow");
    Run(0.5);
    ASSERT_EQ(Top(), "MyAccountScreen");

    server.ClearRequests();
    Press(ROWS + "DeleteGroup/BtnDelete");
    Run(0.3);
    EXPECT_FALSE(PopupShown()) << "nothing chosen, nothing asked";
    // The choice stays on after the popup is answered No, which is why the later press asks again
    // without setting it.
    ToggleAt("DeleteGroup/DeleteThisGame")->SetIsOn(true);
    Press(ROWS + "DeleteGroup/BtnDelete");
    Run(0.3);
    EXPECT_EQ(PopupTitle(), Quillora::Localize("WARNING_TITLE"));
    AnswerPopup(false);
    Settle();
    EXPECT_TRUE(Calls("/games/current").empty());

    Press(ROWS + "DeleteGroup/BtnDelete");
    Run(0.3);
    // Set before the Yes, because the request leaves as soon as the popup is answered.
    answers["/games/current"] = R"({"status":"success","errors":[]})";
    AnswerPopup(true);
    ASSERT_TRUE(WaitForTop("SplashScreen"));
    EXPECT_EQ(Calls("/games/current").at(0).method, "DELETE");
    EXPECT_EQ(Calls("/games/current").at(0).authorization, "Bearer stored-token");
    EXPECT_FALSE(Quillora::GameManager::Instance->gameData->IsUserLoggedIn());
    // Signing out by hand sends a DELETE to this path; after a deletion the local sign-in is
    // simply cleared.
    EXPECT_TRUE(Calls("/auth/basic").empty()) << "deleting signs out without telling the server";
}

// Checks the rows a full account gets and what happens when the server refuses the deletion.
TEST_F(MyAccountTest, ARealAccountDeletesEveryGameAndTheChoicesExcludeEachOther) {
    OpenAccount();
    // The stored sign-in is a guest, so the flag is changed in the game data. The page is then
    // closed and pushed again, because it decides which rows to show when it opens.
    Quillora::GameManager::Instance->gameData->IsGuestUser = false;
    Quillora::BackStackManager::Instance().PopScene();
    Run(0.5);
    Push(screens.myAccount);
    EXPECT_FALSE(ActiveAt(ROWS + "MergeAccount"));
    ASSERT_TRUE(ActiveAt(ROWS + "DeleteGroup/DeleteAllGames"));
    ToggleAt("DeleteGroup/DeleteThisGame")->SetIsOn(true);
    // Turning the second choice on turns the first off, so a single request goes out and it goes
    // to "/games/all".
    ToggleAt("DeleteGroup/DeleteAllGames")->SetIsOn(true);
    EXPECT_FALSE(ToggleAt("DeleteGroup/DeleteThisGame")->isOn());
    // An answer that is not a success offers the network retry and keeps the player signed in.
    answers["/games/all"] = R"({"status":"error","errors":["Something went wrong on our side."]})";
    Press(ROWS + "DeleteGroup/BtnDelete");
    Run(0.3);
    AnswerPopup(true);
    Settle();
    Run(0.3);
    EXPECT_EQ(Calls("/games/all").size(), 1u);
    EXPECT_TRUE(Quillora::AppShell::StateJson()["netErrorPopup"]["shown"].get<bool>());
    EXPECT_TRUE(Quillora::GameManager::Instance->gameData->IsUserLoggedIn());
}

TEST_F(MyAccountTest, SwitchesFlipTheStoredSettingsAndBackRespectsTheLanguageChooser) {
    OpenAccount();
    // The starting values are read and then inverted, so the test holds whatever the settings were
    // before.
    const bool music = Quillora::Audio::AudioManager::IsMusicEnabled();
    const bool vibration = Quillora::Audio::AudioManager::IsVibrationEnabled();
    EXPECT_EQ(ToggleAt("MusicToggle")->isOn(), music);
    ToggleAt("MusicToggle")->SetIsOn(!music);
    ToggleAt("VibrationToggle")->SetIsOn(!vibration);
    EXPECT_EQ(Quillora::Audio::AudioManager::IsMusicEnabled(), !music);
    EXPECT_EQ(Quillora::Audio::AudioManager::IsVibrationEnabled(), !vibration);

    Press(ROWS + "BtnLanguage");
    EXPECT_EQ(services->languageOpened, 1);
    // The true argument makes this frame carry a Back press. While the chooser is open the page
    // must not act on it.
    Frame(1.0 / 60, true);
    Run(0.5);
    EXPECT_EQ(Top(), "MyAccountScreen") << "Back belongs to the language chooser";
    // Tells the page that the chooser is gone; from here the same Back press closes the page and
    // reports it to the services once.
    screens.myAccount->OnLanguagePopupClosed();
    Frame(1.0 / 60, true);
    Run(0.5);
    EXPECT_EQ(Top(), "HomeScreen");
    EXPECT_EQ(services->closed, 1);
}

// Unlike deleting, signing out does tell the server, with one DELETE that the test waits for after
// the splash screen is back.
TEST_F(MyAccountTest, SigningOutTellsTheServerAndStartsAgain) {
    OpenAccount();
    Press(ROWS + "BtnLogout");
    ASSERT_TRUE(WaitForTop("SplashScreen"));
    Settle();
    auto out = Calls("/auth/basic");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].method, "DELETE");
    auto stack = Quillora::AppShell::StateJson()["stack"];
    // A single entry means the page and the home screen are gone from the stack, so Back cannot
    // lead into the old session.
    EXPECT_EQ(stack.size(), 1u) << stack.dump();
}

}  // namespace
}  // namespace QuilloraTest
