/*
 * Checks the path of a text from dictionary file to label: the locale code picks a dictionary,
 * LocalizationManager loads the packed or the downloaded one, and lookups change case and fill
 * placeholders before LocalizedLabel writes the result. The fixture redirects the resource root to
 * a temporary folder and replaces the download cache with a map, so each test decides what both
 * sources hold. Loading, language changes and label refreshes are driven by explicit calls and by
 * ActionEvents. The last part reads the dictionaries in the source tree and compares the other
 * languages with English.
 */
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/ActionEvents.h"
#include "app/AppComponents.h"
#include "app/LangaugeList.h"
#include "app/LanguageTables.h"
#include "app/LocalizationManager.h"
#include "app/LocalizeFallback.h"
#include "app/LocalizedLabel.h"
#include "app/TextCase.h"
#include "platform/storage/Resources.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"

namespace {

using Quillora::Localization::LanguageTables;
using Quillora::Localization::LocalizationManager;
using Quillora::Localization::LocalizedLabel;
using Quillora::Localization::TextCase;

// Packed dictionaries in a folder of the test's own, and a stand-in for the asset cache.
class LocalizationTest : public QuilloraTest::AppTest {
protected:
    // The base set-up runs first because dir is used right after it. The old resource root is
    // saved before it is replaced, so that TearDown can put it back.
    void SetUp() override {
        AppTest::SetUp();
        savedRoot = Platform::Resources::Root();
        Platform::Resources::SetRoot(dir / "assets");
        std::filesystem::create_directories(dir / "assets" / "Resources" / "Languages");
        downloaded.clear();
        // The source looks into the fixture's map at each call, so a test can change downloaded at
        // any time. An empty optional means that nothing was downloaded for the key.
        LocalizationManager::SetDownloadedDictionarySource(
            [this](const std::string& key) -> std::optional<std::map<std::string, std::string>> {
                auto it = downloaded.find(key);
                if (it == downloaded.end()) return std::nullopt;
                return it->second;
            });
        // Fixes the language for each test, whatever the device running it is set to.
        LanguageTables::SetLocaleCode("en-US");
    }
    void TearDown() override {
        // The installed function captures this fixture, so it has to be removed before the fixture
        // is destroyed.
        LocalizationManager::SetDownloadedDictionarySource(nullptr);
        Platform::Resources::SetRoot(savedRoot);
        AppTest::TearDown();
    }

    void WritePacked(const std::string& code, const std::string& json) {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the next lookup reads it.
        std::ofstream(dir / "assets" / "Resources" / "Languages" / (code + ".json")) << json;
    }

    std::filesystem::path savedRoot;
    // Outer key is the cache entry's name, such as game_json_localize_fr-FR; the inner map holds
    // that dictionary's texts by key.
    std::map<std::string, std::map<std::string, std::string>> downloaded;
};

// The language part decides and the region is dropped: de-AT gives de-DE and es-MX gives es-ES.
// Underscores, an encoding suffix as in fr_CA.UTF-8 and upper case as in RU-ru must not matter. A
// language that is not shipped, such as sv-SE, falls back to en-US.
TEST(LanguageTablesTest, DeviceLanguagesMapToShippedCodes) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"fr-FR", "fr-FR"}, {"fr_CA.UTF-8", "fr-FR"}, {"de-AT", "de-DE"}, {"it", "it-IT"},
        {"ja-JP", "ja-JP"}, {"pl_PL", "pl-PL"},       {"pt-PT", "pt-BR"}, {"RU-ru", "ru-RU"},
        {"es-MX", "es-ES"}, {"sv-SE", "en-US"},       {"en-GB", "en-US"}, {"", "en-US"},
    };
    for (const auto& [system, code] : cases) EXPECT_EQ(LanguageTables::CodeForSystemLanguage(system), code) << system;

    const std::vector<std::pair<std::string, std::string>> names{
        {"ru-RU", "Russian"}, {"fr-FR", "French"},  {"it-IT", "Italian"},  {"pt-BR", "Portuguese"},
        {"es-ES", "Spanish"}, {"de-DE", "German"},  {"ja-JP", "Japanese"}, {"pl-PL", "Polish"},
        {"en-US", "English"}, {"xx-XX", "English"}, {"", "English"},
    };
    for (const auto& [code, name] : names) EXPECT_EQ(LanguageTables::GetLanguageName(code), name) << code;
}

TEST_F(LocalizationTest, StoredLocaleWinsOverTheDevice) {
    // SetUp has already stored en-US, so the key must go before the device's locale can answer.
    Platform::Preferences::Instance().DeleteKey(LanguageTables::LOCALE_KEY);
    EXPECT_EQ(LanguageTables::GetLocaleCode(), LanguageTables::GetDeviceLocale());
    LanguageTables::SetLocaleCode("ja-JP");
    // The key is spelled out here instead of using LOCALE_KEY, so changing the constant fails the
    // test. A changed key would lose the language that players have already stored.
    EXPECT_EQ(Platform::Preferences::Instance().GetString("_locale"), "ja-JP");
    EXPECT_EQ(LanguageTables::GetLocaleCode(), "ja-JP");
}

// Placeholder names must keep their case because they are matched against the names given at
// lookup, and tags must stay as written. Accented Latin, Cyrillic and full-width letters are
// raised, while characters without case, such as 第, pass through.
TEST(TextCaseTest, UpperCasesEveryShippedScriptAndKeepsPlaceholdersAndMarkup) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Chapter {{ slug }}", "CHAPTER {{ slug }}"},
        {"café à l'été", "CAFÉ À L'ÉTÉ"},
        {"Schließen über", "SCHLIEßEN ÜBER"},  // ß has no one-letter capital in common use
        {"zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
        {"Привет, ёжик", "ПРИВЕТ, ЁЖИК"},
        {"ação não", "AÇÃO NÃO"},
        {"第{{ slug }}章 ｏｋ", "第{{ slug }}章 ＯＫ"},
        {"<b>bold</b> 3 < 4", "<b>BOLD</b> 3 < 4"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TextCase::ToUpper(in), out) << in;
}

TEST_F(LocalizationTest, LookupCapitalisesFillsPlaceholdersAndReturnsMissingKeysAsGiven) {
    WritePacked("en-US", R"({"GREETING": "Hello there", "CHAPTER_SLUG": "Chapter {{ slug }}",
                            "WATCH": "Watch and get {{amount}} energy, {{ who }}"})");
    auto& lm = LocalizationManager::Instance();
    EXPECT_EQ(lm.gameObject()->name(), "_LocalizationManager");
    EXPECT_FALSE(lm.IsDictionaryLoaded());

    EXPECT_EQ(lm.GetValueForKey("GREETING"), "HELLO THERE");
    EXPECT_TRUE(lm.IsDictionaryLoaded()) << "the first lookup loads the packed dictionary";
    EXPECT_EQ(lm.GetValueForKey("GREETING", false), "Hello there");
    // The placeholder is still found although the text around it is capitalised: "Chapter {{ slug
    // }}" with slug 3 becomes "CHAPTER 3".
    EXPECT_EQ(lm.GetValueForKey("CHAPTER_SLUG", true, {{"slug", "3"}}), "CHAPTER 3");
    // The placeholder {{amount}} is written without spaces and {{ who }} with them, and both must
    // be filled. The value given for who looks like a placeholder itself, which would turn into 5
    // if the result were scanned again.
    EXPECT_EQ(lm.GetValueForKey("WATCH", false, {{"amount", "5"}, {"who", "{{ amount }}"}}),
              "Watch and get 5 energy, {{ amount }}")
        << "values are inserted once, never filled again";
    // A missing key comes back unchanged even when capitals are requested, so it stays
    // recognisable on screen.
    EXPECT_EQ(lm.GetValueForKey("Not_There", true), "Not_There");
    // The cast gives the null a definite pointer type, and a null key must give a fixed text
    // instead of being read.
    EXPECT_EQ(lm.GetValueForKey(static_cast<const char*>(nullptr)), "missing_key");
    EXPECT_EQ(&LocalizationManager::Instance(), &lm) << "one manager for the run";
}

// Versions are compared as numbers: 12 beats 11, while 11 against 11 keeps the packed file. A
// download without a usable version loses to a readable packed file, and "12b" is not read as 12.
// When the packed file is missing or broken, the download is used even without a version.
TEST_F(LocalizationTest, LoadDictionaryPrefersADownloadOnlyWhenStrictlyNewer) {
    struct Case {
        const char* name;
        std::optional<std::string> packed;                                 // file text
        std::optional<std::map<std::string, std::string>> downloadedFile;  // cache entry
        std::string expected;                                              // text of "K"
    };
    const std::vector<Case> cases{
        {"download newer", R"({"TranslationVersionId": "11", "K": "packed"})",
         std::map<std::string, std::string>{{"TranslationVersionId", "12"}, {"K", "downloaded"}}, "downloaded"},
        {"same version", R"({"TranslationVersionId": "11", "K": "packed"})",
         std::map<std::string, std::string>{{"TranslationVersionId", "11"}, {"K", "downloaded"}}, "packed"},
        {"numeric packed version", R"({"TranslationVersionId": 11, "K": "packed"})",
         std::map<std::string, std::string>{{"TranslationVersionId", "12"}, {"K", "downloaded"}}, "downloaded"},
        {"download without version", R"({"TranslationVersionId": "5", "K": "packed"})",
         std::map<std::string, std::string>{{"K", "downloaded"}}, "packed"},
        {"download version not a number", R"({"K": "packed"})",
         std::map<std::string, std::string>{{"TranslationVersionId", "12b"}, {"K", "downloaded"}}, "packed"},
        {"no packed file", std::nullopt, std::map<std::string, std::string>{{"K", "downloaded"}}, "downloaded"},
        {"packed file not JSON", "{not json", std::map<std::string, std::string>{{"K", "downloaded"}}, "downloaded"},
        {"no download", R"({"K": "packed"})", std::nullopt, "packed"},
        {"nothing at all", std::nullopt, std::nullopt, "K"},
    };
    LanguageTables::SetLocaleCode("fr-FR");
    for (const Case& c : cases) {
        // Removes the file of the previous case, since cases without a packed text must find none.
        std::filesystem::remove(dir / "assets" / "Resources" / "Languages" / "fr-FR.json");
        if (c.packed) WritePacked("fr-FR", *c.packed);
        downloaded.clear();
        // The manager asks the cache under this prefix followed by the current locale code, so the
        // entry has to match the locale set above.
        if (c.downloadedFile) downloaded["game_json_localize_fr-FR"] = *c.downloadedFile;
        auto& lm = LocalizationManager::Instance();
        // The same manager serves all the cases, so each load must replace the dictionary held
        // from the one before. In the last case nothing is left to load and the key itself comes
        // back.
        lm.LoadDictionary();
        EXPECT_EQ(lm.GetValueForKey("K", false), c.expected) << c.name;
    }
}

TEST_F(LocalizationTest, LanguageChangeDropsTheDictionaryAndLocalizeFollows) {
    // "Fine" differs from the built-in "OK", so the answer shows which source it came from.
    WritePacked("en-US", R"({"POPUP_OK": "Fine"})");
    WritePacked("de-DE", R"({"POPUP_OK": "Gut"})");
    // Before the manager exists the built-in English answers.
    EXPECT_EQ(Quillora::Localize("POPUP_OK"), "OK");
    auto& lm = LocalizationManager::Instance();
    lm.LoadDictionary();
    EXPECT_EQ(Quillora::Localize("POPUP_OK"), "Fine") << "texts go through the dictionary, as written";

    // Storing a new code does not touch the loaded texts. Only the LanguageChanged event drops
    // them, and the next lookup then loads the German file.
    LanguageTables::SetLocaleCode("de-DE");
    EXPECT_EQ(Quillora::Localize("POPUP_OK"), "Fine") << "the held dictionary stays until the language changes";
    Quillora::ActionEvents::LanguageChanged();
    EXPECT_FALSE(lm.IsDictionaryLoaded());
    EXPECT_EQ(Quillora::Localize("POPUP_OK"), "Gut");

    size_t subscribers = Quillora::ActionEvents::OnLanguageChanged.subscriberCount();
    // Destroy takes effect at FlushDestroyed, so the count is compared after it. One subscriber
    // fewer shows that the manager removed its handler and the event cannot call a destroyed
    // object.
    Platform::GameObject::Destroy(lm.gameObject());
    scene->FlushDestroyed();
    EXPECT_EQ(Quillora::ActionEvents::OnLanguageChanged.subscriberCount(), subscribers - 1);
    EXPECT_FALSE(LocalizationManager::Exists());
}

// A built-in text starting with "!!" is a template: the marker is removed and each $$KEY$$ is
// replaced, so "!!$$A$$ - $$B$$" becomes "first - second". A template wins over the label's key
// and ignores the capitals setting. An unknown key inside it leaves its bare name, as MISSING
// shows.
TEST_F(LocalizationTest, LabelsFillFromKeysAndTemplates) {
    WritePacked("en-US", R"({"A": "first", "B": "second", "TITLE": "Welcome home"})");
    LocalizationManager::Instance().LoadDictionary();

    struct Case {
        std::string builtIn, key;
        bool capitalize;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"", "TITLE", true, "WELCOME HOME"},
        {"", "TITLE", false, "Welcome home"},
        {"!!$$A$$ - $$B$$", "", true, "first - second"},
        {"!!Hi $$A$$!", "TITLE", true, "Hi first!"},
        {"!!no keys", "", true, "no keys"},
        {"!!$$MISSING$$", "", true, "MISSING"},
        {"keep me", "", true, "keep me"},  // no key: warned and left alone
    };
    auto* canvas = scene->CreateRoot("UICanvas");
    for (const Case& c : cases) {
        auto* go = canvas->AddChild("Label");
        // The object is hidden before the label is added, so the label does its work at
        // SetActive(true) and the built-in text can be checked until then.
        go->SetActive(false);
        auto* text = go->AddComponent<Platform::Text>();
        text->text = c.builtIn;
        auto* label = go->AddComponent<LocalizedLabel>(c.key, c.capitalize);
        EXPECT_EQ(text->text, c.builtIn) << "nothing is written while hidden";
        go->SetActive(true);
        EXPECT_EQ(text->text, c.expected) << c.builtIn << " / " << c.key;
        // The flag depends on the built-in text alone, even when a key is given too.
        EXPECT_EQ(label->stringParseTranslation, c.builtIn.starts_with("!!"));
    }
}

TEST_F(LocalizationTest, LabelsRefreshOnGameDataOnlyWhileShown) {
    WritePacked("en-US", R"({"TITLE": "Welcome"})");
    auto* shown = scene->CreateRoot("Shown");
    auto* shownText = shown->AddComponent<Platform::Text>();
    // Added while visible but before any dictionary is loaded. The label does not start a load by
    // itself, unlike a direct GetValueForKey call.
    shown->AddComponent<LocalizedLabel>("TITLE", false);
    auto* hidden = scene->CreateRoot("Hidden");
    auto* hiddenText = hidden->AddComponent<Platform::Text>();
    hidden->AddComponent<LocalizedLabel>("TITLE", false);
    // This label has been active once before it is hidden, and the event must still leave its text
    // alone.
    hidden->SetActive(false);
    EXPECT_EQ(shownText->text, "") << "no dictionary is held before start-up loads one";

    LocalizationManager::Instance().LoadDictionary();
    Quillora::ActionEvents::LoadGameData();
    EXPECT_EQ(shownText->text, "Welcome");
    EXPECT_EQ(hiddenText->text, "");

    size_t before = Quillora::ActionEvents::OnLoadGameData.subscriberCount();
    Platform::GameObject::Destroy(shown);
    scene->FlushDestroyed();
    // One subscriber fewer shows that the destroyed label no longer listens to the event.
    EXPECT_EQ(Quillora::ActionEvents::OnLoadGameData.subscriberCount(), before - 1);
}

TEST_F(LocalizationTest, LayoutsBuildLabelsAndCopiesKeepTheirTemplate) {
    WritePacked("en-US", R"({"PLAY": "Play", "A": "one"})");
    LocalizationManager::Instance().LoadDictionary();
    // The layout below names LocalizedLabel as a component type, so the app's components are
    // registered before it is loaded.
    Quillora::RegisterAppComponents();
    // Play lists the label before its Text and Tpl lists it after, so the label must find its Text
    // in either order.
    auto result = Platform::LayoutLoader::LoadFromString(R"({
        "name": "Root",
        "children": [
          {"name": "Play", "components": [{"type": "LocalizedLabel", "key": "PLAY"}, {"type": "Text", "text": ""}]},
          {"name": "Tpl", "components": [{"type": "Text", "text": "!!<$$A$$>"},
                                          {"type": "LocalizedLabel", "shouldCapitalize": false}]}
        ]})",
                                                         "test-layout");
    // Stops the test when loading failed, because result.root is moved into the scene next.
    ASSERT_TRUE(result) << result.error;
    auto* root = scene->AddRoot(std::move(result.root));
    auto* play = root->Find("Play");
    // Hiding and showing makes the label fill its text again, now that the object is in the scene.
    play->SetActive(false);
    play->SetActive(true);
    EXPECT_EQ(play->GetComponent<Platform::Text>()->text, "PLAY");
    EXPECT_EQ(play->GetComponent<LocalizedLabel>()->textComponent.Get(), play->GetComponent<Platform::Text>());

    auto* tpl = root->Find("Tpl");
    tpl->SetActive(false);
    tpl->SetActive(true);
    EXPECT_EQ(tpl->GetComponent<Platform::Text>()->text, "<one>");
    // By now the visible text is "<one>" and no longer carries the "!!" marker. The copy can be
    // refilled only because the label's stored template is copied with it.
    auto* copy = Platform::GameObject::Instantiate(*tpl, root);
    copy->SetActive(false);
    copy->SetActive(true);
    auto* copyLabel = copy->GetComponent<LocalizedLabel>();
    // The copy must point to its own Text; a pointer to the original's would make it write into
    // the wrong object.
    EXPECT_EQ(copyLabel->textComponent.Get(), copy->GetComponent<Platform::Text>());
    EXPECT_EQ(copy->GetComponent<Platform::Text>()->text, "<one>");
    EXPECT_EQ(copyLabel->stringParseText, "<$$A$$>");
}

// --- the dictionaries shipped with the game ---

std::map<std::string, std::string> ReadShipped(const std::string& code) {
    // Reads from the source tree and not through Resources, so the fixture's temporary folder
    // plays no part.
    std::ifstream in(std::filesystem::path(QUILLORA_SOURCE_DIR) / "assets" / "Resources" / "Languages" /
                     (code + ".json"));
    EXPECT_TRUE(in.good()) << code;
    // The last argument turns exceptions off: broken JSON gives a discarded value, which fails the
    // is_object check below instead of ending the test with a throw.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(doc.is_object()) << code;
    std::map<std::string, std::string> out;
    // An empty map lets the caller go on, and the missing keys are then reported there as well.
    if (!doc.is_object()) return out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        EXPECT_TRUE(it.value().is_string()) << code << " " << it.key();
        if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

// Collects the placeholder names with repeats but without order, since a translation may move a
// placeholder but not drop or double it. Spacing inside the braces is ignored: "{{ slug }}" and
// "{{slug}}" both give slug.
std::multiset<std::string> PlaceholdersOf(const std::string& text) {
    static const std::regex re(R"(\{\{\s*([A-Za-z_]+)\s*\}\})");
    std::multiset<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(ShippedDictionariesTest, EveryLanguageTranslatesEveryKey) {
    auto english = ReadShipped("en-US");
    // Texts the game shows from its own code and its screens.
    const std::vector<std::string> shown{"ACCOUNT_TITLE",
                                         "ALERT_ERRORS_TITLE",
                                         "APP_RATE_MESSAGE",
                                         "APP_RATE_TITLE",
                                         "AVATAR_ALREADY_ASSOCIATED_RETRY",
                                         "CANCEL",
                                         "CHANGE_GAME_NAME_FREE_TEXT",
                                         "CHANGE_GAME_NAME_TEXT",
                                         "CHAPTER_LOCKED_TEXT",
                                         "CHAPTER_LOCKED_TITLE",
                                         "CHAPTER_RESTART_TEXT",
                                         "CHAPTER_RESTART_TITLE",
                                         "CHAPTER_SLUG",
                                         "COLLECT",
                                         "DISK_SPACE_ALERT_TEXT",
                                         "DISK_SPACE_ALERT_TITLE",
                                         "EMAIL",
                                         "EMAIL_CANT_BE_EMPTY",
                                         "EMAIL_OR_PASSWORD_CANT_BE_EMPTY",
                                         "END_OF_CHAPTER",
                                         "END_OF_CHAPTER_REWARD_AWARDED",
                                         "ENTER_VALID_EMAIL",
                                         "ERROR",
                                         "EXIT_GAME_BODY",
                                         "EXIT_GAME_TITLE",
                                         "FB_SIGN_IN",
                                         "LOADING3",
                                         "LOADING_IN_PROGRESS",
                                         "LOCKED",
                                         "LOGOUT_TEXT",
                                         "LOG_OUT",
                                         "NETWORK_PROBLEM_RETRY_ASK",
                                         "NO_VIDEO_ADS_BODY",
                                         "NO_VIDEO_ADS_TITLE",
                                         "OUTFIT",
                                         "PASSWORD_TOO_SHORT",
                                         "PLAY",
                                         "PRICE_LABEL",
                                         "SHARE_MESSAGE_COMPLETED_CHAPTER",
                                         "SUPPORT_TITLE",
                                         "UPDATE_DONE",
                                         "VERSION",
                                         "WARNING_REMOVE_ACCOUNT_TEXT",
                                         "WARNING_TITLE",
                                         "WATCH_AD",
                                         "WATCH_REWARD_VIDEO_TEXT",
                                         "WATCH_VIDEO",
                                         "WATCH_VIDEO_CHAPTER_END",
                                         "WATCH_VIDEO_DISCOUNT",
                                         "YES",
                                         "YOUR_AVATAR_ID",
                                         "BODIES_BODY",
                                         "BODIES_EYES"};
    for (const auto& key : shown) EXPECT_TRUE(english.count(key)) << key;
    // The built-in table answers before start-up loads a dictionary; it must read the same.
    ASSERT_FALSE(LocalizationManager::Exists());
    for (const auto& key : Quillora::LocalizeFallbackKeys()) EXPECT_EQ(Quillora::Localize(key), english[key]) << key;
    // As only a strictly newer download replaces the packed dictionary, a download needs version 2
    // or higher to take over from these files.
    EXPECT_EQ(LocalizationManager::TranslationVersion({english.begin(), english.end()}), 1);

    for (auto code : LanguageTables::CODES) {
        // English compared with itself would count each text as untranslated.
        if (code == "en-US") continue;
        auto other = ReadShipped(std::string(code));
        int sameAsEnglish = 0;
        for (const auto& [key, text] : english) {
            auto it = other.find(key);
            if (it == other.end()) {
                // Records the failure without ending the test, so that one run lists all the
                // missing keys; the continue keeps the end iterator from being read below.
                ADD_FAILURE() << code << " lacks " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << code << " " << key;
            // A lost or misspelled placeholder would leave a gap or raw braces on screen, so both
            // texts must use the same names equally often.
            EXPECT_EQ(PlaceholdersOf(it->second), PlaceholdersOf(text)) << code << " " << key;
            // The version entry is data and not a text to translate, so it does not count as a
            // copy.
            if (key != "TranslationVersionId" && it->second == text) ++sameAsEnglish;
        }
        // The loop above finds keys the translation lacks; this one goes the other way and finds
        // keys that English does not have, such as misspelled ones.
        for (const auto& [key, text] : other) EXPECT_TRUE(english.count(key)) << code << " has an unknown key " << key;
        // "OK" and a few words the languages share with English; anything more is an
        // untranslated copy.
        EXPECT_LE(sameAsEnglish, 6) << code;
    }
}

}  // namespace
