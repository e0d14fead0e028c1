// The chapter session against the real reference server: the first demo chapter played
// from its start to its end through the request engine, the asset cache and the parser.
#include "story/GameDataWrapper.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "app/LoginResponse.h"
#include "cache/AssetCache.h"
#include "net/NetTestSupport.h"
#include "net/RestApi.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::GameDataWrapper;
using Quillora::GamePlay::GamePlayScreenState;
using Quillora::Helpers::AssetCache;

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Tells whether a character on screen uses a picture whose key starts with the prefix. Searching
// with rfind from position 0 only matches at the start, so "mara_smile_1" matches "mara_smile_"
// but not "smile_". Characters without a picture are passed over. The character list itself must
// be set, since it is dereferenced unchecked.
bool ShowsCharacter(const GamePlayScreenState& s, const std::string& keyPrefix) {
    for (const auto& c : *s.characters)
        if (c.mediaUrl && c.mediaUrl->rfind(keyPrefix, 0) == 0) return true;
    return false;
}

// Starts a server process of its own for the test, with a fresh database in the test directory,
// then builds the shell against it and signs in as a guest.
class ChapterSessionE2ETest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
#ifndef QUILLORA_SERVER_BIN
        // Skipping in SetUp leaves out the test body, but TearDown still runs, so Stop is then
        // called on a process that was never started.
        GTEST_SKIP() << "the reference server is not part of this build";
#else
        // The directory has to exist before the server starts, because its database file goes
        // there.
        std::filesystem::create_directories(dir / "server");
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The address is
        // therefore known only from what the server prints.
        ASSERT_TRUE(
            serverProcess.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "server" / "quillora.db").string(),
                                 "--content", std::string(QUILLORA_SOURCE_DIR) + "/server/content", "--test-clock"}));
        std::optional<std::string> line;
        const std::string prefix = "listening on ";
        // Passes over other output until the line with the address. The loop also ends when no
        // line comes, and the assertion below then reports the failed start.
        while ((line = serverProcess.ReadLine(20)) && line->rfind(prefix, 0) != 0) {}
        ASSERT_TRUE(line) << "the server did not start";
        // What follows the prefix is the address itself.
        BuildShell(line->substr(prefix.size()));
        cache = AssetCache::Create(nullptr);
        ASSERT_NE(cache, nullptr);
        // Comes last, because it needs the server's address and the game data that the shell
        // provides.
        SignInAsGuest();
#endif
    }

    // The shell goes down first, while the server can still answer, and the server is stopped
    // after it.
    void TearDown() override {
        NetTest::TearDown();
        serverProcess.Stop();
    }

    void SignInAsGuest() {
        auto request = std::make_shared<Quillora::Api::CSRequestHelper>(
            Quillora::Api::RestApi::getAPI_LoginGuest("e2e-ad", "e2e-udid", "e2e-device", ""), "POST");
        bool done = false;
        Quillora::Api::ClientServerManager::SendServerCall(
            request, Quillora::Api::ClientServerManager::TextCallback([&](const std::string& text) {
                Quillora::LoginResponse::RootObject login;
                // An assertion in a lambda leaves only the lambda. done then stays false and the
                // wait at the end of SignInAsGuest fails the setup.
                ASSERT_TRUE(Quillora::Api::ClientServerManager::ParseResponse(text, login)) << text;
                ASSERT_TRUE(root->gameData->SetLoggedState(login)) << text;
                done = true;
            }),
            true, false);
        // Waiting here also keeps done alive until the callback has used it.
        ASSERT_TRUE(PumpUntil([&] { return done; }, 20));
    }

    ChildProcess serverProcess;
    GameDataWrapper wrapper;
    AssetCache* cache = nullptr;
};

TEST_F(ChapterSessionE2ETest, FirstDemoChapterPlaysFromItsPicturesToItsEnd) {
    std::vector<std::tuple<std::string, int, int>> progress;
    int loaded = 0;
    wrapper.StartChapter(
        1, [&] { ++loaded; }, [&](const std::string& name, int i, int n) { progress.emplace_back(name, i, n); });
    ASSERT_TRUE(PumpUntil([&] { return loaded > 0; }, 30)) << "the chapter did not load";
    // Runs on after the first call, so that a second call of the loaded callback would show in the
    // count.
    Settle();
    EXPECT_EQ(loaded, 1);

    // Mara's four faces and the harbour, each downloaded and readable from the cache.
    ASSERT_FALSE(progress.empty());
    // The first report comes before any picture, with no name and 0 of 5; the last one must read 5
    // of 5.
    EXPECT_EQ(progress.front(), std::make_tuple(std::string(), 0, 5));
    EXPECT_EQ(std::get<1>(progress.back()), 5);
    EXPECT_EQ(std::get<2>(progress.back()), 5);
    // Copied, so this first step stays as it was while later answers arrive.
    const GamePlayScreenState first = wrapper.GetInitialGamePlayScreenState();
    EXPECT_TRUE(first.sceneHasNarrative);
    EXPECT_EQ(first.text.rfind("The ferry leaves you on a wet quay.", 0), 0u) << first.text;
    EXPECT_TRUE(first.weather.isWeatherRain);
    EXPECT_TRUE(first.events_hasSound);
    ASSERT_EQ(first.sceneBackgroundUrl.rfind("harbor_", 0), 0u) << first.sceneBackgroundUrl;
    EXPECT_TRUE(cache->LoadSprite(first.sceneBackgroundUrl)) << "the first background is not in the cache";
    EXPECT_FALSE(wrapper.IsLoadingPanelEnabled());

    // Each step the server sends next, in order, and what the player does on it: tap on plain
    // steps, the paid gift option on the choice, a name with quotation marks on the input.
    struct Expected {
        const char* what;
        std::function<bool(const GamePlayScreenState&)> check;
    };
    // The first step was checked above, so this list begins with the reply to the first tap. Entry
    // i describes what arrives after answering the step before it.
    const std::vector<Expected> steps = {
        {"the letter",
         [](auto& s) {
             return s.sceneHasNarrative && s.events_hasImage && s.text.find("Lantern Point") != std::string::npos;
         }},
        {"Mara greets",
         [](auto& s) {
             return s.sceneHasNPC && s.npcHeaderText == "Mara" && s.npcFace == "neutral" && s.gender == "female" &&
                    ShowsCharacter(s, "mara_neutral_") && s.text.rfind("You must be the new keeper.", 0) == 0;
         }},
        {"the player speaks",
         [](auto& s) { return s.sceneHasMe && !s.sceneHasMeThoughts && s.text == "Hello, Mara. Where is he?"; }},
        {"Mara worried",
         [](auto& s) { return s.sceneHasNPC && s.npcFace == "worried" && ShowsCharacter(s, "mara_worried_"); }},
        {"the player thinks",
         [](auto& s) { return s.sceneHasMeThoughts && !s.sceneHasMe && Contains(*s.filters, "thoughts"); }},
        {"the choice",
         [](auto& s) {
             // The size is checked first, which keeps at(2) within the list.
             return s.sceneHasAnswers && s.answerTexts->size() == 3 &&
                    s.answerTexts->at(2).find("scarf") != std::string::npos;
         }},
        {"the gift is thanked",
         [](auto& s) { return s.sceneHasNPC && s.npcFace == "smile" && s.text.rfind("Oh! It's warm.", 0) == 0; }},
        {"the cat", [](auto& s) { return s.sceneHasNarrative && s.text.find("grey cat") != std::string::npos; }},
        {"Mara asks for a name",
         [](auto& s) { return s.sceneHasNPC && s.text.find("Maybe you should.") != std::string::npos; }},
        {"the input", [](auto& s) { return s.sceneHasInputPanel && s.sceneInputPanelPlaceholderText == "Biscuit"; }},
        {"the typed name is used",
         [](auto& s) { return s.sceneHasNPC && s.text.rfind("Tom \"the\" cat. It suits him.", 0) == 0; }},
        {"the lighthouse goes black", [](auto& s) { return s.sceneHasNarrative && s.events_hasVibrate; }},
        {"the end", [](auto& s) { return s.endOfChapter_Completed && s.endOfChapter_Next == 2; }},
    };

    GamePlayScreenState current = first;
    // Read once before the loop, so the check after the choice also requires that the steps before
    // it cost no daily energy.
    int dailyBeforeGift = root->gameData->EnergyDaily;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        std::optional<GamePlayScreenState> next;
        // No real counter is -1, so a callback that never ran cannot look like a right value.
        int dailyWhenHandedOn = -1;
        auto received = [&](const GamePlayScreenState& s) {
            next = s;
            // Read inside the callback, to prove that the counters are already up to date when the
            // step is handed on.
            dailyWhenHandedOn = root->gameData->EnergyDaily;
        };
        // Answers count from 1, so 3 picks the third option, the scarf that the choice check found
        // at index 2.
        if (current.sceneHasAnswers) wrapper.SendAnswer(3, received);
        else if (current.sceneHasInputPanel) wrapper.SendInputString("Tom \"the\" cat", received);
        else wrapper.SendAnswer(received);
        const bool wasChoice = current.sceneHasAnswers;
        ASSERT_TRUE(PumpUntil([&] { return next.has_value(); }, 20)) << "no answer";
        EXPECT_TRUE(steps[i].check(*next)) << "text: " << next->text;
        // Only the last of the 13 entries, at index 12, may end the chapter.
        EXPECT_FALSE(next->endOfChapter_Completed && i + 1 < steps.size()) << "the chapter ended early";
        // The gift costs one daily energy; the read-out shows it when the step arrives.
        if (wasChoice) {
            EXPECT_EQ(dailyWhenHandedOn, dailyBeforeGift - 1);
        }
        current = *next;
    }
    EXPECT_TRUE(current.endOfChapter_Completed);
    EXPECT_EQ(Quillora::PushTags::Recorded().count("speaker_sentence"), 1u);
    EXPECT_FALSE(NetPopupShown());
    EXPECT_FALSE(popup->PopupState());
}

}  // namespace
}  // namespace QuilloraTest
