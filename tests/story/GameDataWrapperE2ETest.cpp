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
#include "home/ChapterLauncher.h"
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

// Keys are compared by their beginning because more follows the face's name, as after
// "mara_neutral_". The character list itself must be set; only a character's mediaUrl may be
// absent.
bool ShowsCharacter(const GamePlayScreenState& s, const std::string& keyPrefix) {
    for (const auto& c : *s.characters)
        if (c.mediaUrl && c.mediaUrl->rfind(keyPrefix, 0) == 0) return true;
    return false;
}

// Runs the game's client code against a server in a child process. Requests go from the wrapper
// through the request engine to a local proxy, whose Forward passes them to the server and brings
// the answer back, or loses it when dropOnce names the path. The proxy also logs what was sent, so
// a test can compare repeated requests. Callbacks arrive only while frames are pumped, which is
// why each call is followed by a PumpUntil with a time limit in place of a plain wait.
class ChapterSessionE2ETest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
#ifndef QUILLORA_SERVER_BIN
        // A skip in SetUp leaves out the test body, but TearDown still runs.
        GTEST_SKIP() << "the reference server is not part of this build";
#else
        std::filesystem::create_directories(dir / "server");
        // Port 0 lets the system choose a free port, so the address is not known until the server
        // prints it.
        ASSERT_TRUE(
            serverProcess.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "server" / "quillora.db").string(),
                                 "--content", std::string(QUILLORA_SOURCE_DIR) + "/server/content", "--test-clock"}));
        std::optional<std::string> line;
        const std::string prefix = "listening on ";
        // Other output may come before the address, so lines are read until one starts with the
        // prefix. If the output gives no further line, `line` is empty, which ends the loop and
        // trips the assert below.
        while ((line = serverProcess.ReadLine(20)) && line->rfind(prefix, 0) != 0) {}
        ASSERT_TRUE(line) << "the server did not start";
        serverAddress = line->substr(prefix.size());
        // The game talks to the server through a pass-through that can lose answers.
        proxy.SetAnswer([this](const httplib::Request& req, httplib::Response& res, int) { Forward(req, res); });
        // The shell is given the proxy's address and not the server's; otherwise no answer could
        // be lost and no request would be logged. Signing in comes last, as it already needs the
        // shell to send its call.
        BuildShell(proxy.Address());
        cache = AssetCache::Create(nullptr);
        ASSERT_NE(cache, nullptr);
        SignInAsGuest();
#endif
    }

    // The game side is taken down first, while the server can still answer whatever is under way.
    void TearDown() override {
        NetTest::TearDown();
        serverProcess.Stop();
    }

    void SignInAsGuest() {
        auto request = std::make_shared<Quillora::Api::CSRequestHelper>(
            Quillora::Api::RestApi::getAPI_LoginGuest("e2e-ad", "e2e-udid", "e2e-device", ""), "POST");
        // The asserts inside the callback leave only the callback. A failed one keeps `done`
        // false, so the PumpUntil below then fails as well and stops the sign-in.
        bool done = false;
        Quillora::Api::ClientServerManager::SendServerCall(
            request, Quillora::Api::ClientServerManager::TextCallback([&](const std::string& text) {
                Quillora::LoginResponse::RootObject login;
                ASSERT_TRUE(Quillora::Api::ClientServerManager::ParseResponse(text, login)) << text;
                ASSERT_TRUE(root->gameData->SetLoggedState(login)) << text;
                done = true;
            }),
            true, false);
        ASSERT_TRUE(PumpUntil([&] { return done; }, 20));
    }

    // Hands `req` to the real server and its answer back, or loses the answer when its path
    // ends with `dropOnce` (once).
    void Forward(const httplib::Request& req, httplib::Response& res) {
        httplib::Client client(serverAddress);
        httplib::Headers headers;
        // Host and Content-Length describe the connection to the proxy; the client writes its own
        // for the one to the server. The other headers go on unchanged, among them the sign-in and
        // the Idempotency-Key.
        for (const auto& [k, v] : req.headers)
            if (k != "Host" && k != "Content-Length") headers.emplace(k, v);
        const std::string type = req.get_header_value("Content-Type");
        httplib::Result r = req.method == "GET"    ? client.Get(req.target, headers)
                            : req.method == "PUT"  ? client.Put(req.target, headers, req.body, type)
                            : req.method == "POST" ? client.Post(req.target, headers, req.body, type)
                                                   : client.Delete(req.target, headers, req.body, type);
        // No result means that the server could not be reached, which the game sees as a 502.
        if (!r) {
            res.status = 502;
            return;
        }
        {
            // The answer is dropped only after the server has done the work, so the game cannot
            // tell whether its request counted. Clearing the name lets the repeat through. The
            // lock is needed because the test sets the name on its own thread while the proxy may
            // be answering on another.
            std::lock_guard lock(dropMutex);
            if (!dropOnce.empty() && req.path.ends_with(dropOnce)) {
                dropOnce.clear();
                DropAnswer(res);
                return;
            }
        }
        res.status = r->status;
        res.set_content(r->body, r->get_header_value("Content-Type"));
    }

    // Plays the current chapter from `state` to its end on free choices.
    void PlayToTheEnd(GamePlayScreenState state) {
        // The limit of 40 steps keeps a story that never reports its end from looping forever; the
        // assert after the loop then fails.
        for (int guard = 0; guard < 40 && !state.endOfChapter_Completed; ++guard) {
            std::optional<GamePlayScreenState> next;
            auto received = [&](const GamePlayScreenState& s) { next = s; };
            // Option 1 is sent on plain steps too, where there is nothing to choose. On the choice
            // it takes the first option, not the third, which costs energy.
            if (state.sceneHasInputPanel) wrapper.SendInputString("Tom", received);
            else wrapper.SendAnswer(1, received);
            ASSERT_TRUE(PumpUntil([&] { return next.has_value(); }, 20)) << "no answer";
            state = *next;
        }
        ASSERT_TRUE(state.endOfChapter_Completed);
    }

    LoopbackServer proxy{/*reportsApart=*/false};
    std::string serverAddress;
    std::mutex dropMutex;
    std::string dropOnce;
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
    Settle();
    // The count is read after settling, so a completion reported twice would show up here.
    EXPECT_EQ(loaded, 1);

    // Mara's four faces and the harbour, each downloaded and readable from the cache.
    ASSERT_FALSE(progress.empty());
    // Progress comes as name, number done and total. The first report has no name yet and stands
    // at 0 of 5, for four faces and one background; the last must reach 5 of 5.
    EXPECT_EQ(progress.front(), std::make_tuple(std::string(), 0, 5));
    EXPECT_EQ(std::get<1>(progress.back()), 5);
    EXPECT_EQ(std::get<2>(progress.back()), 5);
    const GamePlayScreenState first = wrapper.GetInitialGamePlayScreenState();
    EXPECT_TRUE(first.sceneHasNarrative);
    EXPECT_EQ(first.text.rfind("The ferry leaves you on a wet quay.", 0), 0u) << first.text;
    EXPECT_TRUE(first.weather.isWeatherRain);
    EXPECT_TRUE(first.events_hasSound);
    // Only the beginning of the key is fixed. The whole key is then used to load the picture from
    // the cache, so a failure here ends the test before that lookup.
    ASSERT_EQ(first.sceneBackgroundUrl.rfind("harbor_", 0), 0u) << first.sceneBackgroundUrl;
    EXPECT_TRUE(cache->LoadSprite(first.sceneBackgroundUrl)) << "the first background is not in the cache";
    EXPECT_FALSE(wrapper.IsLoadingPanelEnabled());

    // Each step the server sends next, in order, and what the player does on it: tap on plain
    // steps, the paid gift option on the choice, a name with quotation marks on the input.
    struct Expected {
        const char* what;
        std::function<bool(const GamePlayScreenState&)> check;
    };
    // The opening step is not listed, as it came with the loaded chapter. Entry i is therefore the
    // reply to the i-th thing sent, and the order must match the story exactly.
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
             // The gift is the third option: index 2 in this list, but number 3 when it is sent,
             // since SendAnswer counts from 1.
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
    // This is read once before the loop, so the check at the choice also requires that no earlier
    // step has cost daily energy.
    int dailyBeforeGift = root->gameData->EnergyDaily;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        std::optional<GamePlayScreenState> next;
        int dailyWhenHandedOn = -1;
        // The energy is noted inside the callback, at the moment the step is handed on. Read after
        // the wait, it could hide an update that came too late for the screen.
        auto received = [&](const GamePlayScreenState& s) {
            next = s;
            dailyWhenHandedOn = root->gameData->EnergyDaily;
        };
        // What is sent depends on the step being left, not on the one expected next. The typed
        // name has quotation marks, and the later "Tom "the" cat" check shows that they survive
        // the way to the server and back.
        if (current.sceneHasAnswers) wrapper.SendAnswer(3, received);
        else if (current.sceneHasInputPanel) wrapper.SendInputString("Tom \"the\" cat", received);
        else wrapper.SendAnswer(received);
        const bool wasChoice = current.sceneHasAnswers;
        ASSERT_TRUE(PumpUntil([&] { return next.has_value(); }, 20)) << "no answer";
        EXPECT_TRUE(steps[i].check(*next)) << "text: " << next->text;
        // An end is allowed only on the last entry; an earlier one would mean that steps were left
        // out.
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

TEST_F(ChapterSessionE2ETest, ARestartWhoseAnswerIsLostIsChargedOnce) {
    int loaded = 0;
    wrapper.StartChapter(
        1, [&] { ++loaded; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return loaded > 0; }, 30));
    PlayToTheEnd(wrapper.GetInitialGamePlayScreenState());
    // Daily and premium energy are added up, so the check holds whichever of the two pays for the
    // restart.
    const int energy = root->gameData->EnergyDaily + root->gameData->EnergyPremium;

    {
        // The drop is armed only now, after the chapter has been played, so it hits the first
        // restart request and nothing before it.
        std::lock_guard lock(dropMutex);
        dropOnce = "/chapters/1/restart";
    }
    bool started = false;
    ASSERT_TRUE(Quillora::Home::ChapterLauncher::Send(1, /*restart=*/true, [&] { started = true; }));
    ASSERT_TRUE(PumpUntil([&] { return started; }, 20));
    Settle();
    std::vector<std::string> keys;
    for (const auto& r : proxy.Requests())
        if (r.path.ends_with("/chapters/1/restart")) keys.push_back(r.Header("Idempotency-Key"));
    // The game must ask again by itself, and with the same key, since that is what lets the server
    // see one restart in two requests and charge for it once.
    ASSERT_EQ(keys.size(), 2u) << "the lost answer is asked for again";
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(root->gameData->EnergyDaily + root->gameData->EnergyPremium, energy - 1) << "one restart price";

    // The server's own count, asked afresh.
    httplib::Client client(serverAddress);
    // The helper returns a full URL that begins with the proxy's address. Cutting that off leaves
    // the path, which is sent straight to the server, so the count comes neither from the game's
    // memory nor through the proxy.
    const std::string url = Quillora::Api::RestApi::getAPI_GetUserName(root->gameData->GetAvatarId());
    const auto& auth = root->gameData->buildAuthDict();
    auto r = client.Get(url.substr(proxy.Address().size()), httplib::Headers(auth.begin(), auth.end()));
    ASSERT_TRUE(r);
    // Parsing without exceptions turns a malformed body into a value that is not an object, so the
    // assert can print it.
    auto doc = nlohmann::json::parse(r->body, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << r->body;
    const auto& avatar = doc["session"]["avatar"];
    // The fallback of -100 makes a missing field drag the sum far below the expected one, where 0
    // could pass unnoticed.
    EXPECT_EQ(avatar.value("energy_daily", -100) + avatar.value("energy_premium", -100), energy - 1) << r->body;
    EXPECT_FALSE(NetPopupShown());
}

}  // namespace
}  // namespace QuilloraTest
