/*
 * Drives the language popup through the real interface and follows a choice from its toggle to the
 * dictionary, the labels, the stored preference and the addresses requested from the scripted
 * server. The tests open the popup, flip an entry, and press Cancel or Confirm. For a guest,
 * Confirm applies the language straight away; for a signed-in player it first sends a cache
 * request and waits for a successful reply. The fixture supplies the three offered languages and
 * the reply to that cache request.
 */
#include "app/LanguageTables.h"
#include "app/PopupScreen.h"
#include "app/TextCase.h"
#include "settings/DisplayLanguage.h"
#include "settings/SettingsFixture.h"
#include "settings/SupportScreen.h"

namespace QuilloraTest {
namespace {

using Quillora::Localization::LanguageTables;
using Quillora::Settings::LanguageScreen;

class LanguageScreenTest : public SettingsTest {
protected:
    LanguageScreen* popup() { return LanguageScreen::instance.Get(); }
    // Launches without a stored sign-in, so start-up ends on the title screen. The function
    // returns void because the ASSERT macros leave through a plain return.
    void OpenOnTitle() {
        LaunchWithSettings();
        ASSERT_TRUE(WaitForTop("TitleScreen"));
        Settle();
        popup()->EnableDisableObject(true);
    }
    // List entries are named by their language code, so the code completes the path. The result is
    // null when no such entry was built.
    Platform::Toggle* Entry(const std::string& code) {
        return ToggleAt("LanguageScreen/Panel/Scroll/Viewport/List/" + code);
    }
    // Reads the dictionary directly, which lets a test tell a wrong translation from a label that
    // was not refreshed.
    static std::string Dict(const std::string& key) {
        return Quillora::Localization::LocalizationManager::Instance().GetValueForKey(key, false);
    }
};

TEST_F(LanguageScreenTest, OneEntryPerOfferedLanguageWithTheCurrentOneOn) {
    OpenOnTitle();
    // The count comes from the three languages that the fixture writes into the configuration
    // reply.
    ASSERT_EQ(popup()->langObjects.size(), 3u);
    for (const char* code : {"en-US", "fr-FR", "ja-JP"}) ASSERT_NE(Entry(code), nullptr) << code;
    EXPECT_TRUE(Entry("en-US")->isOn());
    EXPECT_FALSE(Entry("fr-FR")->isOn());
    EXPECT_EQ(TextAt("LanguageScreen/Panel/Scroll/Viewport/List/fr-FR/Name"), "French");
    EXPECT_EQ(TextAt("LanguageScreen/Panel/Scroll/Viewport/List/ja-JP/Name"), "Japanese");
    auto* flag = canvas->Find("LanguageScreen/Panel/Scroll/Viewport/List/fr-FR/Flag")->GetComponent<Platform::Image>();
    EXPECT_NE(flag->sprite, nullptr) << "Flags/fr-FR";
}

TEST_F(LanguageScreenTest, CancelRestoresTheLanguageOnWhenThePopupOpened) {
    OpenOnTitle();
    Entry("fr-FR")->SetIsOn(true);
    EXPECT_FALSE(Entry("en-US")->isOn()) << "one language on at a time";
    Press("LanguageScreen/Panel/Buttons/BtnCancel");
    EXPECT_FALSE(popup()->IsOpen());
    EXPECT_TRUE(Entry("en-US")->isOn());
    EXPECT_FALSE(Entry("fr-FR")->isOn());
    EXPECT_EQ(LanguageTables::GetLocaleCode(), "en-US");
    // The close notice is compared after a short run, and against the whole list, so a second
    // notice or some other service call would fail too.
    Run(0.1);
    EXPECT_EQ(services->calls, std::vector<std::string>{"language closed"});
}

// A guest not yet signed in changes language without any request; every label changes at
// once, start-up runs again, and the server's texts come in the new language.
TEST_F(LanguageScreenTest, ChangingTheLanguageRelabelsEverythingAndTheServerFollows) {
    OpenOnTitle();
    // The English FAQ has to arrive before the switch; otherwise the French name checked later
    // would not prove that the texts were fetched again.
    ASSERT_TRUE(PumpUntil([] { return Quillora::Settings::SupportScreen::instance->faqList.size() == 2; }));
    EXPECT_EQ(Quillora::Settings::SupportScreen::instance->faqList[0].name, "Contact us");
    // Drops the English requests made so far, since the loop below expects each remaining path to
    // begin with "/fr-FR/".
    server.ClearRequests();
    Entry("fr-FR")->SetIsOn(true);
    Press("LanguageScreen/Panel/Buttons/BtnConfirm");

    EXPECT_EQ(RequestsTo("/avatars/current/cache"), 0);
    EXPECT_EQ(Platform::Preferences::Instance().GetString(LanguageTables::LOCALE_KEY), "fr-FR");
    EXPECT_FALSE(popup()->IsOpen());
    EXPECT_EQ(Dict("PLAY_NOW"), "Jouer maintenant");
    const std::string playNow = TextAt("TitleScreen/Bottom/BtnPlayNow/Label");
    // A label may show its text in capitals, so either form of the translation passes.
    EXPECT_TRUE(playNow == "Jouer maintenant" ||
                playNow == Quillora::Localization::TextCase::ToUpper("Jouer maintenant"))
        << playNow;
    EXPECT_EQ(Top(), "SplashScreen");

    // The message box's buttons follow the dictionary in force too.
    Quillora::UI::PopupScreen::Instance->DisplayPopupShow("t", "m", nullptr, false, false);
    // The first check ties the button to the dictionary and the second ties the dictionary to
    // French; together they rule out both being stale in the same way.
    EXPECT_EQ(TextAt("PopupScreen/Panel/Buttons/BtnNo/Label"), Dict("POPUP_NO"));
    EXPECT_EQ(Dict("POPUP_NO"), "Non");
    Quillora::UI::PopupScreen::Instance->NoClickEvent();

    ASSERT_TRUE(WaitForTop("TitleScreen", 10));
    ASSERT_TRUE(PumpUntil([] { return Quillora::Settings::SupportScreen::instance->faqList.size() == 2; }));
    Settle();
    EXPECT_EQ(Quillora::Settings::SupportScreen::instance->faqList[0].name, "Nous contacter");
    bool sawConfiguration = false;
    for (const auto& r : server.Requests()) {
        // rfind with position 0 can match only at the start, so this is a starts-with test:
        // "/fr-FR/game" gives 0, "/en-US/game" gives npos.
        EXPECT_EQ(r.path.rfind("/fr-FR/", 0), 0u) << r.path;
        // Without this flag the loop would also pass on an empty request list. It shows too that
        // the restarted start-up loaded its configuration again.
        sawConfiguration = sawConfiguration || r.path.ends_with("/configuration");
    }
    EXPECT_TRUE(sawConfiguration);
    EXPECT_TRUE(Entry("fr-FR")->isOn()) << "the entries are made again for the new start-up";
}

TEST_F(LanguageScreenTest, SignedInPlayersEmptyTheServerCacheFirstAndStayOnAFailure) {
    StoreSignIn(11);
    // Set before launch, but it matters only once Confirm sends the cache request, because the
    // fixture reads it while answering.
    cacheReply = R"({"status":"error","errors":["Try again later."]})";
    LaunchWithSettings();
    ASSERT_TRUE(WaitForTop("HomeScreen"));
    Settle();
    popup()->EnableDisableObject(true);
    Entry("ja-JP")->SetIsOn(true);
    Press("LanguageScreen/Panel/Buttons/BtnConfirm");
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo("/avatars/current/cache") == 1; }));
    Settle();
    EXPECT_EQ(server.Requests().back().method, "DELETE");
    EXPECT_EQ(server.Requests().back().authorization, "Bearer stored-token");
    // The refused request must leave the old language in force and the popup open, so the player
    // can try again.
    EXPECT_EQ(LanguageTables::GetLocaleCode(), "en-US");
    EXPECT_TRUE(popup()->IsOpen());
    EXPECT_TRUE(Quillora::UI::PopupScreen::Instance->PopupState()) << "the error is shown";
    Quillora::UI::PopupScreen::Instance->OkayClickEvent();
    Run(0.2);

    // The Japanese entry is still on after the failure, so pressing Confirm again is enough once
    // the server answers with success.
    cacheReply = R"({"status":"success","errors":[]})";
    Press("LanguageScreen/Panel/Buttons/BtnConfirm");
    // The language changes after the reply arrives, not during the press, hence the wait.
    ASSERT_TRUE(PumpUntil([] { return LanguageTables::GetLocaleCode() == "ja-JP"; }));
    EXPECT_EQ(Dict("SETTINGS"), "設定");
}

}  // namespace
}  // namespace QuilloraTest
