// The support screens and the language popup against the real reference server: the
// player's questions and answers, the contact form with its checks and the server's hourly
// limit, and a change of language that every server text follows.
#include <optional>

#include "ChildProcess.h"
#include "app/LanguageTables.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "home/HomeScreen.h"
#include "net/ClientServerManager.h"
#include "platform/ui/InputField.h"
#include "settings/DisplayFAQQuestion.h"
#include "settings/SettingsFixture.h"
#include "settings/SupportScreen.h"
#include "settings/SupportSubScreen.h"

namespace QuilloraTest {
namespace {

using Quillora::Settings::SupportScreen;
using Quillora::Settings::SupportSubScreen;

// Runs each test against its own server process and points start-up at the address that the server
// prints. PlayAsNewGuest has to come first: it builds the interface and stores the canvas that
// Type and FieldText search. OpenEntry then brings up the form, and Send submits it. An observer
// on the client counts chosen requests, so a test can also show that nothing left the device.
class SupportE2ETest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
#ifndef QUILLORA_SERVER_BIN
        // A skip in SetUp leaves out the test body, but TearDown still runs, so Stop is then
        // called on a process that was not started.
        GTEST_SKIP() << "the reference server is not part of this build";
#else
        std::filesystem::create_directories(dir / "server");
        // Port 0 lets the system choose a free port, so runs side by side do not collide. The
        // address is therefore known only from the server's output.
        ASSERT_TRUE(
            serverProcess.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "server" / "quillora.db").string(),
                                 "--content", std::string(QUILLORA_SOURCE_DIR) + "/server/content", "--test-clock"}));
        std::optional<std::string> line;
        const std::string prefix = "listening on ";
        // rfind from position 0 can match only at the start of the line, which makes it a
        // starts-with test. Other lines are skipped, and the loop ends with either the wanted line
        // or an empty optional, which the next assertion tells apart.
        while ((line = serverProcess.ReadLine(20)) && line->rfind(prefix, 0) != 0) {}
        ASSERT_TRUE(line) << "the server did not start";
        address = line->substr(prefix.size());
        // The observer is a static that outlives this fixture, and its lambda holds this. TearDown
        // has to clear it, or a later request would count into a destroyed object.
        Quillora::Api::ClientServerManager::attemptObserver = [this](const Quillora::Api::CSRequestHelper& r, int,
                                                                     const Platform::HttpResponse&,
                                                                     Quillora::Api::ClientServerManager::Judgement) {
            if (r.Method == "POST" && r.Uri.find("/contact?") != std::string::npos) ++contactPosts;
            if (r.Method == "DELETE" && r.Uri.find("/avatars/current/cache") != std::string::npos) ++cacheDeletes;
        };
#endif
    }
    void TearDown() override {
        Quillora::Api::ClientServerManager::attemptObserver = nullptr;
        SettingsTest::TearDown();
        serverProcess.Stop();
    }

    // Start-up against the real server, then the guest sign-in of the title screen.
    void PlayAsNewGuest() {
        // The fixture's start-up services answer the advertising identifier at once.
        Quillora::AppShellOptions options;
        options.runStartup = true;
        options.configJSON = R"({"gameApi":")" + address + R"(","domain":"quillora","devMode":"false"})";
        auto built = Quillora::AppShell::Build(*scene, options);
        ASSERT_TRUE(built.ok) << built.error;
        canvas = built.canvas;
        ASSERT_TRUE(SupportScreen::instance) << "the interface builds the support screens with start-up";
        Frame();
        ASSERT_TRUE(WaitForTop("TitleScreen", 20));
        Press("TitleScreen/Bottom/BtnPlayNow");
        ASSERT_TRUE(WaitForTop("HomeScreen", 20));
        // The home screen can be up before the questions have arrived. The tests read indices 0 to
        // 2 of faqList and press the rows FAQ1 to FAQ3, so they must not start on a list that is
        // still empty.
        ASSERT_TRUE(PumpUntil([] { return SupportScreen::instance->faqList.size() >= 8; }, 20));
        Settle();
    }
    // Like FieldText, this looks inside Layout0, the layout that holds the form, so field is just
    // the name below Form, such as Email or Message.
    void Type(const std::string& field, const std::string& text) {
        canvas->Find("SupportSubScreen/Layout0/Viewport/Content/Form/" + field)
            ->GetComponent<Platform::InputField>()
            ->SetText(text);
    }
    std::string FieldText(const std::string& field) {
        return canvas->Find("SupportSubScreen/Layout0/Viewport/Content/Form/" + field)
            ->GetComponent<Platform::InputField>()
            ->text();
    }
    // Works from whichever screen is on top, pushing the list unless it is there already. After
    // OpenEntry(1) the answer is on top, so OpenEntry(3) pushes the list again before it presses
    // the row. The id is one more than the index in faqList: FAQ2 shows faqList[1].
    void OpenEntry(int id) {
        if (Top() != "SupportScreen") {
            Quillora::BackStackManager::Instance().PushScene(SupportScreen::instance.Get(), true);
            Run(0.5);
        }
        Press("SupportScreen/Scroll/Viewport/List/FAQ" + std::to_string(id));
        Run(0.5);
        ASSERT_EQ(Top(), "SupportSubScreen");
    }
    std::string Send() {
        Press("SupportSubScreen/Layout0/Viewport/Content/Form/BtnSend");
        PumpUntil([] { return Quillora::UI::PopupScreen::Instance->PopupState(); }, 10);
        EXPECT_FALSE(Quillora::UI::LoadingPanel::instance->IsLoading()) << "no answer leaves the loading panel up";
        auto state = Quillora::AppShell::StateJson()["popup"];
        // Read before the okay click, which dismisses the popup. When Send returns the popup has
        // been answered, so callers can check the screen or the form that follows.
        std::string message = state.value("message", "");
        Quillora::UI::PopupScreen::Instance->OkayClickEvent();
        Run(0.3);
        return message;
    }

    ChildProcess serverProcess;
    std::string address;
    int contactPosts = 0;
    int cacheDeletes = 0;
};

// The order of the sends matters, because the server's hourly limit builds up over the whole test.
// One more accepted message early on would bring the refusal sooner and change the final count.
TEST_F(SupportE2ETest, ContactFormIsCheckedSentAndLimitedByTheServer) {
    PlayAsNewGuest();
    OpenEntry(1);
    EXPECT_TRUE(ActiveAt("SupportSubScreen/Layout0"));
    EXPECT_FALSE(ActiveAt("SupportSubScreen/Layout1"));
    EXPECT_EQ(TextAt("SupportSubScreen/Layout0/Viewport/Content/Title"), SupportScreen::instance->faqList[0].name);
    EXPECT_EQ(TextAt("SupportScreen/Scroll/Viewport/List/FAQ2/Label"), SupportScreen::instance->faqList[1].name)
        << "entries filled while the list was hidden show their question";
    EXPECT_NE(TextAt("SupportSubScreen/Version").find("<b>"), std::string::npos);

    // Checked on the device: nothing is sent.
    struct Case {
        const char* email;
        const char* key;
    };
    // The empty address has an error key of its own. The second is refused although it has the
    // usual form, and the third has no @ at all.
    for (const Case& c : {Case{"", "EMAIL_CANT_BE_EMPTY"}, Case{"kim@example.sweden", "ENTER_VALID_EMAIL"},
                          Case{"kim at example.org", "ENTER_VALID_EMAIL"}}) {
        Type("Email", c.email);
        Press("SupportSubScreen/Layout0/Viewport/Content/Form/BtnSend");
        EXPECT_EQ(TextAt("SupportSubScreen/Layout0/Viewport/Content/Form/Error"), Quillora::Localize(c.key)) << c.email;
    }
    // Gives a request that a press might have started time to reach the observer; without it a
    // count of 0 would prove little.
    Settle();
    EXPECT_EQ(contactPosts, 0);

    // Checked by the server: a blank message comes back as its error.
    Type("Email", "kim@[10.0.0.1]");
    // Three spaces pass the check on the device, as does the address with a bracketed host, so the
    // refusal has to come from the server.
    Type("Message", "   ");
    std::string refused = Send();
    EXPECT_NE(refused.find("write your message"), std::string::npos) << refused;
    EXPECT_EQ(Top(), "HomeScreen") << "an error leads back to the chapters";

    OpenEntry(1);
    Type("Email", "kim@example.org");
    Type("Message", "The lamp keeps flickering.");
    EXPECT_NE(Send().find("Thank you"), std::string::npos);
    EXPECT_EQ(FieldText("Email"), "") << "the confirmation empties the form";
    EXPECT_EQ(FieldText("Message"), "");

    // The translation entry sends reports through the same form.
    OpenEntry(2);
    EXPECT_EQ(SupportSubScreen::instance->method, "ReportSend");
    Type("Email", "kim@example.org");
    Type("Message", "Typo in chapter 2.");
    EXPECT_NE(Send().find("report"), std::string::npos);

    OpenEntry(1);
    Type("Email", "kim@example.org");
    Type("Message", "Third message.");
    EXPECT_NE(Send().find("Thank you"), std::string::npos);
    // The form stays usable after the confirmation, so the fields are filled again without another
    // OpenEntry.
    Type("Email", "kim@example.org");
    Type("Message", "Fourth message.");
    EXPECT_NE(Send().find("wait an hour"), std::string::npos) << "the server's hourly limit";
    // The blank message, the lamp, the report, the third message and the refused fourth make five.
    // The three presses with bad addresses add nothing.
    EXPECT_EQ(contactPosts, 5);
}

TEST_F(SupportE2ETest, AnEntryWithoutTheFormShowsOnlyItsAnswer) {
    PlayAsNewGuest();
    // Shows Layout0 first. Without this step the check that it is hidden could pass just because
    // it had not been used yet.
    OpenEntry(1);
    OpenEntry(3);
    EXPECT_FALSE(ActiveAt("SupportSubScreen/Layout0")) << "the previous entry's layout is hidden";
    EXPECT_TRUE(ActiveAt("SupportSubScreen/Layout1"));
    EXPECT_EQ(TextAt("SupportSubScreen/Layout1/Viewport/Content/Description"),
              SupportScreen::instance->faqList[2].description);
}

// From the home screen: the language popup, Français, and every label and server text in
// French, the stored choice surviving the restart of start-up.
TEST_F(SupportE2ETest, ChangingToFrenchBringsTheServersFrenchTexts) {
    PlayAsNewGuest();
    // Pins the English title first, so that the French one further down proves a change.
    EXPECT_EQ(TextAt("HomeScreen/ChapterCard/Title"), "The Keeper's Letter");
    auto* popup = Quillora::Settings::LanguageScreen::instance.Get();
    popup->EnableDisableObject(true);
    ToggleAt("LanguageScreen/Panel/Scroll/Viewport/List/fr-FR")->SetIsOn(true);
    Press("LanguageScreen/Panel/Buttons/BtnConfirm");
    ASSERT_TRUE(PumpUntil([] { return Quillora::Localization::LanguageTables::GetLocaleCode() == "fr-FR"; }, 10));
    // Looked at as soon as the locale has changed, so the count is 1 only if the delete went out
    // before the switch.
    EXPECT_EQ(cacheDeletes, 1) << "a signed-in player's server cache is emptied first";
    ASSERT_TRUE(WaitForTop("HomeScreen", 20)) << "start-up runs again and, signed in, ends at home";
    ASSERT_TRUE(PumpUntil([&] { return TextAt("HomeScreen/ChapterCard/Title") == "La lettre du gardien"; }, 20));
    ASSERT_TRUE(PumpUntil(
        [] {
            // The list may be empty while start-up loads it again, so this is tested before index
            // 0 is read.
            return !SupportScreen::instance->faqList.empty() &&
                   SupportScreen::instance->faqList[0].name == "Comment contacter l'équipe ?";
        },
        20));
    EXPECT_EQ(Quillora::Localize("SUPPORT_TITLE"), "Aide et assistance");
    EXPECT_EQ(Platform::Preferences::Instance().GetString("_locale"), "fr-FR");
}

}  // namespace
}  // namespace QuilloraTest
