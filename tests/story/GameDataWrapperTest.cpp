/*
 * Tests the chapter session against a scripted local server: starting a chapter, fetching its
 * pictures, sending answers and typed text, and refusing bad responses. A start first gets the
 * chapter document, then the list of assets, then the pictures, and only after that is the first
 * step parsed and the loaded callback run. An answer is one request whose document updates the
 * counters and push tags and is handed on as a new state. The fixture scripts a working chapter 7,
 * and a test replaces single routes before it starts the operation. Results are judged both by
 * what the player would see and by the requests the server logged.
 */
#include "story/GameDataWrapper.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <tuple>

#include "ChapterServerScript.h"
#include "app/LoginResponse.h"
#include "cache/AssetCache.h"
#include "net/JsonRead.h"

namespace QuilloraTest {
namespace {

using nlohmann::json;
using Quillora::GamePlay::BaseGameWrapper;
using Quillora::GamePlay::GameDataWrapper;
using Quillora::GamePlay::GamePlayScreenState;
using Quillora::Helpers::AssetCache;

// The token comes back in the checks as "Bearer tok-abc", and the counters 6, 2 and 50 are the
// ones a refused response must leave alone.
const char* kSignIn = R"({"status": "success", "errors": [],
  "session": {"avatar": {"id": 77, "energy_daily": 6, "energy_premium": 2, "coins": 50}},
  "payload": {"token": "tok-abc", "user": {"id": 501, "guest": true, "username": "Mira"}}})";

// One step of Mara speaking, with the given counters.
json Step(const std::string& text, int daily, int premium, int coins) {
    // Brace depth decides the JSON type: a list made up only of pairs that start with a string
    // becomes an object, anything else an array. The additional braces around the speaker
    // therefore make elements an array with one entry. The tokens place-harbor and mara-smile must
    // match those in the asset list, because the parsed state refers to pictures by token and not
    // by the image addresses given here.
    return {
        {"status", "success"},
        {"errors", json::array()},
        {"session", {{"avatar", {{"id", 77}, {"energy_daily", daily}, {"energy_premium", premium}, {"coins", coins}}}}},
        {"payload",
         {{"chapter", {{"title", "The Letter"}, {"slug", "1"}}},
          {"place", {{"id", 1}, {"token", "place-harbor"}, {"image", "http://x/harbor.png"}}},
          {"events", {{"bank", ""}, {"chapter", {{"state", "started"}}}}},
          {"plan",
           {{"id", "1-0"},
            {"elements",
             {{{"name", "mara"},
               {"name_alias", "Mara"},
               {"type", "npc"},
               {"speaker", true},
               {"npc_id", 1},
               {"face", "smile"},
               {"gender", "female"},
               {"media", {{"token", "mara-smile"}, {"image", "http://x/mara.png"}}},
               {"texts", {{"a1", {{"text", text}, {"value", 0}}}}}}}}}}}},
    };
}

class ChapterSessionTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The shell has to stand before SignIn, which writes into its game data.
        BuildShell(server.Address());
        SignIn();
        cache = AssetCache::Create(nullptr);
        ASSERT_NE(cache, nullptr);
        // Start and answer carry different counters (5, 2, 40 against 4, 1, 33), and both differ
        // from the signed-in 6, 2, 50, so a check can tell which document was applied last.
        script.Route("/chapters/7/start", {200, Step("Hello.", 5, 2, 40).dump()});
        script.Route("/chapters/current/assets",
                     {200, Assets({{"mara-smile", "mara_smile.png"}}, {{"place-harbor", "harbor.png"}})});
        script.Route("/chapters/current/answer", {200, Step("Where is he?", 4, 1, 33).dump()});
        script.Picture("mara_smile.png", StoryPng(255, 0, 0));
        script.Picture("harbor.png", StoryPng(0, 0, 255));
    }

    void SignIn() {
        Quillora::LoginResponse::RootObject login;
        ASSERT_TRUE(Quillora::Api::JsonRead::ParseDocument(kSignIn, login));
        ASSERT_TRUE(root->gameData->SetLoggedState(login));
        // Puts the counters back to their starting values, also when a test signs in again after a
        // case that signed the player out.
        root->gameData->UpdateEnergyInfo(6, 2, 50);
    }

    std::string Pic(const std::string& name) const { return server.Address() + "/pics/" + name; }

    using Items = std::vector<std::pair<std::string, std::string>>;  // token, picture name ("" = no url)
    // Builds the asset answer with one character and one place, each holding the given items in
    // the given order. The order matters when a token appears twice. An empty picture name gives
    // an empty address, since Pic("") would still produce a usable looking one.
    std::string Assets(const Items& npcItems, const Items& placeItems) const {
        auto list = [this](const Items& items) {
            json out = json::array();
            for (const auto& [token, name] : items)
                out.push_back({{"token", token}, {"url", name.empty() ? "" : Pic(name)}});
            return out;
        };
        return json{{"status", "success"},
                    {"errors", json::array()},
                    {"payload",
                     {{"npcs", {{{"id", 1}, {"items", list(npcItems)}}}},
                      {"places", {{{"id", 1}, {"items", list(placeItems)}}}}}}}
            .dump();
    }

    // Starts chapter 7 and waits until the session has nothing left to do.
    void Start() {
        // The callbacks add to members that are not cleared, so loaded and progress run on over
        // several starts within one test.
        wrapper.StartChapter(
            7, [this] { ++loaded; },
            [this](const std::string& name, int i, int n) { progress.emplace_back(name, i, n); });
        Settle();
    }

    // Members are built in the order of declaration, so the server has to come before the script
    // that is constructed on it.
    FaultServer server;
    ChapterServerScript script{server};
    GameDataWrapper wrapper;
    AssetCache* cache = nullptr;
    int loaded = 0;
    std::vector<std::tuple<std::string, int, int>> progress;
};

TEST_F(ChapterSessionTest, StartDownloadsEveryPictureOnceAndParsesTheFirstStepAfterThem) {
    // Mara's smile twice (the first address wins), an item without address, one without
    // token, and a place item reusing a character's token.
    script.Route("/chapters/current/assets", {200, Assets({{"mara-smile", "mara_smile.png"},
                                                           {"mara-sad", "mara_sad.png"},
                                                           {"mara-smile", "other.png"},
                                                           {"leo", ""},
                                                           {"", "untokened.png"}},
                                                          {{"place-harbor", "harbor.png"}, {"mara-sad", "dup.png"}})});
    // Of the seven items listed, three have to be fetched: mara-smile, mara-sad and place-harbor.
    script.Picture("mara_sad.png", StoryPng(0, 255, 0));
    // The unwanted pictures are served too, so that a needless download shows up in the counts
    // below and not as a failed start.
    for (const char* extra : {"other.png", "untokened.png", "dup.png"}) script.Picture(extra, StoryPng(9, 9, 9));

    bool everyPictureInWhenLoaded = false;
    // Starts with a value the state would not have, so an empty text at the end proves that the
    // progress callback really ran.
    std::string textSeenWhileDownloading = "unset";
    wrapper.StartChapter(
        7,
        [&] {
            ++loaded;
            // Looked up inside the callback, because after Settle it could no longer be told
            // whether the pictures came before or after the loaded call.
            everyPictureInWhenLoaded = cache->HasUpdatedValue("mara-smile") && cache->HasUpdatedValue("mara-sad") &&
                                       cache->HasUpdatedValue("place-harbor");
        },
        [&](const std::string& name, int i, int n) {
            progress.emplace_back(name, i, n);
            // Overwritten by each report, so what remains is the text seen at the last one, when 3
            // of 3 were in and the step was still not parsed.
            textSeenWhileDownloading = wrapper.GetInitialGamePlayScreenState().text;
        });
    Settle();

    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(everyPictureInWhenLoaded);
    EXPECT_EQ(textSeenWhileDownloading, "") << "the first step must not be parsed before its pictures are in";

    auto requests = server.Requests();
    // Guards the two indexed entries below. Only the start and the asset request have a fixed
    // place; the order of the pictures is left open.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].body, R"({"value":0,"api":"unity"})");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer tok-abc");
    EXPECT_EQ(requests[0].Header("Idempotency-Key"), "") << "only answers are idempotent";
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer tok-abc");
    EXPECT_EQ(script.Count("/chapters/7/start"), 1);
    EXPECT_EQ(script.Count("/chapters/current/assets"), 1);
    for (const char* wanted : {"mara_smile.png", "mara_sad.png", "harbor.png"})
        EXPECT_EQ(script.Count(wanted), 1) << wanted;
    for (const char* unwanted : {"other.png", "untokened.png", "dup.png"})
        EXPECT_EQ(script.Count(unwanted), 0) << unwanted;

    auto smile = cache->LoadImage("mara-smile");
    ASSERT_TRUE(smile);
    // Red is the colour of mara_smile.png. other.png, listed later for the same token, is nearly
    // black, so this shows that the first address won.
    EXPECT_EQ(smile->pixels().GetPixel(0, 0), Platform::Color::RGBA8(255, 0, 0));

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_tuple(std::string(), 0, 3));
    EXPECT_EQ(std::get<1>(progress.back()), 3);
    EXPECT_EQ(std::get<2>(progress.back()), 3);
    // One opening report and one for each picture: 1 + 3 = 4.
    EXPECT_EQ(progress.size(), 4u);

    const GamePlayScreenState& first = wrapper.GetInitialGamePlayScreenState();
    EXPECT_EQ(first.text, "Hello.");
    EXPECT_EQ(first.sceneBackgroundUrl, "place-harbor");
    ASSERT_EQ(first.characters->size(), 1u);
    EXPECT_EQ(first.characters->at(0).mediaUrl, std::optional<std::string>("mara-smile"));
    // Taken from the start document; the player had 6 after signing in.
    EXPECT_EQ(root->gameData->EnergyDaily, 5);
    EXPECT_FALSE(wrapper.IsLoadingPanelEnabled());
    EXPECT_FALSE(NetPopupShown());
}

TEST_F(ChapterSessionTest, AFailedDownloadOffersARetryThatRepeatsOnlyTheAssetRequest) {
    // No picture is scripted under late_harbor.png yet, so the server answers 404 for it while the
    // other download succeeds.
    script.Route("/chapters/current/assets",
                 {200, Assets({{"mara-smile", "mara_smile.png"}}, {{"place-harbor", "late_harbor.png"}})});
    Start();
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(NetPopupShown());
    // The loading panel has to give way while the player is asked to retry.
    EXPECT_FALSE(wrapper.IsLoadingPanelEnabled());
    EXPECT_EQ(wrapper.GetInitialGamePlayScreenState().text, "");

    // The start document is kept: the server's next start answer must not be used.
    script.Route("/chapters/7/start", {200, Step("Sent twice!", 1, 1, 1).dump()});
    // Now the missing picture exists, so the retry can get through.
    script.Picture("late_harbor.png", StoryPng(0, 0, 255));
    // Confirming the network popup is what triggers the retry.
    netError->OkayClickEvent();
    ASSERT_TRUE(PumpUntil([&] { return loaded == 1; }));
    Settle();

    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(script.Count("/chapters/7/start"), 1);
    // One request from the first attempt and one from the retry, while the start request stays at
    // one.
    EXPECT_EQ(script.Count("/chapters/current/assets"), 2);
    EXPECT_EQ(wrapper.GetInitialGamePlayScreenState().text, "Hello.");
    EXPECT_TRUE(cache->HasUpdatedValue("place-harbor"));
    EXPECT_FALSE(NetPopupShown());
}

TEST_F(ChapterSessionTest, AnswerCopiesTheCountersBeforeHandingOnTheStateAndTagsThePush) {
    std::vector<std::string> order;
    // Records when the energy panels are told to refresh, in the same list as the hand-over of the
    // state, so that the two can be compared in order.
    Quillora::GameData::refreshEnergyPanels = [&] { order.push_back("refresh"); };
    std::vector<GamePlayScreenState> states;
    int dailyWhenHandedOn = -1;
    wrapper.SendAnswer(2, [&](const GamePlayScreenState& s) {
        order.push_back("state");
        // Captured at the hand-over; a check after Settle would also pass if the counters were
        // updated later.
        dailyWhenHandedOn = root->gameData->EnergyDaily;
        states.push_back(s);
    });
    Settle();

    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].text, "Where is he?");
    EXPECT_EQ(order, (std::vector<std::string>{"refresh", "state"}));
    // The scripted answer carries 4, 1 and 33.
    EXPECT_EQ(dailyWhenHandedOn, 4);
    EXPECT_EQ(root->gameData->EnergyPremium, 1);
    EXPECT_EQ(root->gameData->Coins, 33);
    const auto& tags = Quillora::PushTags::Recorded();
    EXPECT_EQ(tags.at("speaker_sentence"), "Where is he?");
    EXPECT_EQ(tags.at("speaker_name"), states[0].npcHeaderText);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    // The chosen option travels in the query, so the body of a plain answer is empty.
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer tok-abc");
    EXPECT_EQ(requests[0].Header("Idempotency-Key").size(), 32u) << "an answer carries its idempotency key";
    // The closing & makes sure the value is exactly 2 and not the start of a longer number.
    EXPECT_NE(script.Targets().at(0).find("/chapters/current/answer?value=2&"), std::string::npos);

    // Without a number the wrapper sends 1, the value used for tapping on a plain step.
    wrapper.SendAnswer([&](const GamePlayScreenState& s) { states.push_back(s); });
    Settle();
    EXPECT_EQ(states.size(), 2u);
    EXPECT_NE(script.Targets().at(1).find("/chapters/current/answer?value=1&"), std::string::npos);
}

TEST_F(ChapterSessionTest, TypedTextIsSentAsAnsweredValueOneInsideTheFixedBody) {
    int answered = 0;
    wrapper.SendInputString("Tom \"the\" cat", [&](const GamePlayScreenState&) { ++answered; });
    Settle();
    EXPECT_EQ(answered, 1);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Compared as exact text, including the spaces; the quotation marks the player typed must
    // arrive escaped.
    EXPECT_EQ(requests[0].body, R"({ "inputs": { "1": "Tom \"the\" cat"} })");
    EXPECT_NE(script.Targets().at(0).find("/chapters/current/answer?value=1&"), std::string::npos);

    // Whatever the player types, the body stays one JSON object carrying the text as typed.
    for (std::string text :
         {"Biscuit", "back\\slash", "two\nlines", "tab\there", "Émile 猫", "}{\"inputs\":{\"2\":\"x\"}}", ""}) {
        SCOPED_TRACE(text);
        std::string body = GameDataWrapper::BuildInputBody(text);
        // With these arguments a parse error gives a discarded value instead of throwing, so the
        // loop can report the body that failed.
        json parsed = json::parse(body, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << body;
        // Compared as JSON and not as text, so it does not matter how a character was escaped,
        // only that it reads back as typed. It also rules out additional keys: the text that
        // imitates a second inputs object must stay inside the string.
        EXPECT_EQ(parsed, (json{{"inputs", {{"1", text}}}}));
    }
    // Bytes that are not UTF-8 are replaced instead of failing the send.
    json broken = json::parse(GameDataWrapper::BuildInputBody("ab\xff"), nullptr, false);
    ASSERT_FALSE(broken.is_discarded());
    // The byte FF cannot occur in UTF-8. It becomes EF BF BD, the encoding of the replacement
    // character U+FFFD, and the two letters before it are kept.
    EXPECT_EQ(broken["inputs"]["1"], "ab\xEF\xBF\xBD");
}

// Only the exact word "animated" counts: a capital letter or a trailing space turns animations
// off, just like no setting at all.
TEST_F(ChapterSessionTest, OnlyTheConfiguredAnimatedCharactersAskForAnimations) {
    struct Case {
        std::optional<std::string> npcType;
        bool animated;
    } cases[] = {
        {std::nullopt, false}, {"static", false}, {"Animated", false}, {"animated ", false}, {"animated", true}};
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npcType.value_or("<none>"));
        // The case without a setting has to run first, because an override set by one case is not
        // taken back before the next.
        if (c.npcType) Quillora::Config::SetOverride("npcType", *c.npcType);
        wrapper.SendAnswer([](const GamePlayScreenState&) {});
        Settle();
        auto targets = script.Targets();
        // The log grows over the loop, so this expects exactly one new request per case.
        ASSERT_EQ(targets.size(), ++n);
        const std::string& t = targets.back();
        const std::string suffix = "&animated=true";
        // The parameter has to be the last in the query. The check after it makes sure that the
        // word does not appear elsewhere when animations are off.
        EXPECT_EQ(t.size() > suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0,
                  c.animated)
            << t;
        EXPECT_EQ(t.find("animated") != std::string::npos, c.animated) << t;
    }
}

TEST_F(ChapterSessionTest, SmallServicesForTheGameplayScreens) {
    using B = BaseGameWrapper;
    EXPECT_EQ(wrapper.GetColor(B::GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR), Platform::Color::RGBA8(0xFE, 0xA0, 0x05));
    EXPECT_EQ(wrapper.GetColor(B::GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR), Platform::Color::RGBA8(0x03, 0xA9, 0xF4));
    EXPECT_EQ(wrapper.GetColor(B::GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR), Platform::Color::RGBA8(0xE8, 0x36, 0x87));
    // Numbers without a bubble colour fall back to white, including zero, negative and too large
    // ones.
    for (int other : {B::GAMEPLAY_BUBBLE_LABEL_TEXT_COLOR, 0, -1, 99})
        EXPECT_EQ(wrapper.GetColor(other), Platform::Color::White());

    wrapper.EnableLoadingPanel(true);
    EXPECT_TRUE(wrapper.IsLoadingPanelEnabled());
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    wrapper.EnableLoadingPanelSplashBackground(true);
    EXPECT_TRUE(loading->imgSplashBackground->activeSelf());
    wrapper.EnableLoadingPanel(false);
    EXPECT_FALSE(wrapper.IsLoadingPanelEnabled());
    EXPECT_FLOAT_EQ(wrapper.GetConfigNPCScaleFactor(), Quillora::Config::GetConfigNPCScaleFactor());
}

// Covers the step between start and downloads: the start document was accepted, but the asset list
// comes back refused. One case signs the player out without a message, the other shows the
// server's error and keeps the player signed in.
TEST_F(ChapterSessionTest, ARefusedAssetListStopsTheStartBeforeAnyDownload) {
    struct Case {
        const char* name;
        const char* body;
        bool signsOut;
    } cases[] = {
        {"logged out", R"({"status":"error","errors":["Your session has ended."],"failback":{"logout":true}})", true},
        {"errors", R"({"status":"error","errors":["No chapter in progress."],
                       "payload":{"npcs":[{"id":1,"items":[{"token":"mara-smile","url":"http://127.0.0.1:1/x.png"}]}]}})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each pass, because the first case signs the player out.
        SignIn();
        script.Route("/chapters/current/assets", {400, c.body});
        Start();
        EXPECT_EQ(loaded, 0);
        // The second body does list an item for mara-smile, so this also shows that the payload of
        // a response with errors is not used.
        EXPECT_FALSE(cache->HasUpdatedValue("mara-smile"));
        EXPECT_EQ(script.Count("mara_smile.png"), 0);
        EXPECT_FALSE(wrapper.IsLoadingPanelEnabled());
        EXPECT_FALSE(NetPopupShown());
        EXPECT_EQ(root->gameData->IsUserLoggedIn(), !c.signsOut);
        // The case that opens the popup comes last; otherwise the popup it leaves open would spoil
        // the check of the other.
        EXPECT_EQ(popup->PopupState(), !c.signsOut);
        if (!c.signsOut) {
            ASSERT_TRUE(popup->parts().message);
            EXPECT_NE(popup->parts().message->text.find("No chapter in progress."), std::string::npos);
        }
    }
}

// --- the response check, for the start of a chapter and for an answer ---

struct RefusalCase {
    const char* name;
    int status;
    const char* body;
    // Whether the player must be signed out afterwards.
    bool signsOut;
    // Whether the server's error text must appear in the popup. Signing out takes precedence, so
    // those cases have errors but show none.
    bool showsErrors;
};

// The refusals differ in status as well as content. The consumable case arrives with status 200
// and "success", so it can only be recognised from the bank event in its payload.
const RefusalCase kRefusals[] = {
    {"logged_out", 400,
     R"({"status":"error","errors":["Your session has ended."],"failback":{"logout":true,"message":"ended"}})", true,
     false},
    {"session_expired", 400, R"({"status":"error","errors":["Your session has ended."],"session":{"expired":true}})",
     true, false},
    // The server adds an error to the refusal; the refusal wins and nothing is shown.
    {"consumable", 200,
     R"({"status":"success","errors":["Not enough energy."],
         "session":{"avatar":{"id":77,"energy_daily":0,"energy_premium":0,"coins":1}},
         "payload":{"events":{"bank":"consumable"},"plan":{"id":"1-3"}}})",
     false, false},
    {"server_errors", 400, R"({"status":"error","errors":["This chapter is locked."]})", false, true},
};

// GoogleTest finds this overload through the type's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The order must stay the same as in kOperations in RefusalName, which uses the value as an index.
enum class Operation { Start, Answer, TypedInput };

void PrintTo(Operation op, std::ostream* os) {
    *os << (op == Operation::Start ? "Start" : op == Operation::Answer ? "Answer" : "TypedInput");
}

// Takes the whole chapter fixture and adds the parameters, so each combination runs against a
// freshly built server and shell.
class ResponseCheckTest : public ChapterSessionTest,
                          public ::testing::WithParamInterface<std::tuple<RefusalCase, Operation>> {};

// Whatever the operation, a refused document must not reach the caller as a step, nor change
// counters or push tags. Start is counted through loaded, the two kinds of answer through their
// callback.
TEST_P(ResponseCheckTest, ARefusedDocumentEndsTheRequestWithoutAStep) {
    const auto& [c, op] = GetParam();
    int handedOn = 0;
    if (op == Operation::Start) {
        script.Route("/chapters/7/start", {c.status, c.body});
        Start();
        handedOn = loaded;
        // The start document is checked on arrival, so a refusal already prevents the asset
        // request.
        EXPECT_EQ(script.Count("/chapters/current/assets"), 0);
        EXPECT_EQ(wrapper.GetInitialGamePlayScreenState().text, "");
    } else {
        script.Route("/chapters/current/answer", {c.status, c.body});
        auto cb = [&](const GamePlayScreenState&) { ++handedOn; };
        if (op == Operation::Answer) wrapper.SendAnswer(1, cb);
        else wrapper.SendInputString("Biscuit", cb);
        Settle();
        // Nobody has spoken in a refused step, so neither tag may have been recorded.
        EXPECT_EQ(Quillora::PushTags::Recorded().count("speaker_sentence"), 0u);
        EXPECT_EQ(Quillora::PushTags::Recorded().count("speaker_name"), 0u);
    }
    EXPECT_EQ(handedOn, 0);
    EXPECT_FALSE(wrapper.IsLoadingPanelEnabled());
    // A refusal is a proper answer from the server, so the popup for network trouble stays closed.
    EXPECT_FALSE(NetPopupShown());
    // A refused step changes no counter.
    EXPECT_EQ(root->gameData->EnergyDaily, 6);
    // The consumable case shows this best: its document carries 0 energy and 1 coin, yet the
    // player keeps 6 and 50.
    EXPECT_EQ(root->gameData->Coins, 50);
    EXPECT_EQ(root->gameData->IsUserLoggedIn(), !c.signsOut);
    EXPECT_EQ(popup->PopupState(), c.showsErrors);
    if (c.showsErrors) {
        ASSERT_TRUE(popup->parts().message);
        EXPECT_NE(popup->parts().message->text.find("This chapter is locked."), std::string::npos)
            << popup->parts().message->text;
    }
}

// Builds names such as "logged_out_Start". GoogleTest accepts only letters, digits and underscores
// here and needs each name to be unique, so new case names have to follow that.
std::string RefusalName(const ::testing::TestParamInfo<std::tuple<RefusalCase, Operation>>& info) {
    static const char* const kOperations[] = {"Start", "Answer", "TypedInput"};
    return std::string(std::get<0>(info.param).name) + "_" + kOperations[static_cast<int>(std::get<1>(info.param))];
}

// Combines the 4 refusals with the 3 operations into 12 tests.
INSTANTIATE_TEST_SUITE_P(Refusals, ResponseCheckTest,
                         ::testing::Combine(::testing::ValuesIn(kRefusals),
                                            ::testing::Values(Operation::Start, Operation::Answer,
                                                              Operation::TypedInput)),
                         RefusalName);

}  // namespace
}  // namespace QuilloraTest
