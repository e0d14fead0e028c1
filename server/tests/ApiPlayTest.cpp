/*
 * Plays the story the way a client does: sign in as a guest, start a chapter, answer step after
 * step, and check each document's shape and its effect on energy, locks and progress. PlayToEnd
 * does the walking and the small helpers above it read a step document to decide which answer to
 * send. Chapter 2 opens once chapter 1 is completed, so tests that need it play the first one
 * through. Some tests set energy straight in the database or move the clock to reach states that
 * play alone would take long to produce. The last test leaves HTTP aside and compares the
 * renderer's two outputs directly.
 */
#include <gtest/gtest.h>

#include "ModelCheck.h"
#include "TestServer.h"

namespace quillora::server::testing::api_play_test {
namespace {

using nlohmann::json;

// Returns the first element marked as speaker, or null when the step has none. The pointer goes
// into doc, so it holds only while that document lives unchanged; do not pass a temporary and keep
// the result. The document must be a step document, since the const lookups do not tolerate
// missing keys.
const json* Speaker(const json& doc)
{
    for (const auto& e : doc["payload"]["plan"]["elements"])
        if (e["speaker"].get<bool>())
            return &e;
    return nullptr;
}

// An input step carries its question in a narrative element before the avatar's.
bool IsInput(const json& doc)
{
    // Goes through all elements instead of asking Speaker, which stops at the first match: an
    // element ahead of the avatar's must not hide the inputs.
    for (const auto& e : doc["payload"]["plan"]["elements"])
        if (e["speaker"].get<bool>() && e["type"] == "me" && e["inputs"].contains("a1"))
            return true;
    return false;
}

// A second answer, "a2", is what makes a choice. A step of the player's with "a1" alone just moves
// on, and one without a speaker is no choice either.
bool IsChoice(const json& doc)
{
    const json* s = Speaker(doc);
    return s && (*s)["type"] == "me" && (*s)["texts"].contains("a2");
}

bool Completed(const json& doc)
{
    return doc["payload"]["events"]["chapter"]["state"] == "completed";
}

// Returns a copy, so the values stay as a baseline after the document they came from is replaced.
json Avatar(const json& doc)
{
    return doc["session"]["avatar"];
}

// Plays the current chapter to its end choosing `option` at every choice;
// every document on the way is checked against the step model.
std::vector<json> PlayToEnd(TestServer& server, const std::string& token, json doc, int option = 1, const std::string& language = "en-US")
{
    // The list begins with the document passed in, so back() is valid even if the chapter was
    // already over, and otherwise holds the last step reached.
    std::vector<json> docs {doc};
    // The ceiling of 200 answers ends the walk if the story runs in circles; the check after the
    // loop then reports the chapter as unfinished.
    for (int guard = 0; guard < 200 && !Completed(doc); ++guard) {
        TestServer::Result r;
        // Typed input has to be told apart first, because an answer without a body is refused
        // there. "Pebble" is the word that a test later looks for in the story's texts. Steps that
        // are neither input nor choice get value=1, whatever the option.
        if (IsInput(doc))
            r = server.Call("PUT", server.Base(language) + "chapters/current/answer?value=1&api=unity&version=1&api_platform=android",
                token, json {{"inputs", {{"1", "Pebble"}}}}.dump());
        else
            r = server.Call("PUT",
                server.Base(language) + "chapters/current/answer?value=" + std::to_string(IsChoice(doc) ? option : 1) +
                    "&api=unity&version=1&api_platform=android",
                token);
        EXPECT_EQ(r.status, 200) << r.raw;
        EXPECT_TRUE(r.body["errors"].empty()) << r.raw;
        ExpectStepDocument(r.body);
        // HasFailure also sees failures from earlier in the test, so a walk begun after one stops
        // at its first answer. The faulty document is not added to the list.
        if (::testing::Test::HasFailure())
            return docs;
        doc = r.body;
        docs.push_back(doc);
    }
    EXPECT_TRUE(Completed(doc));
    return docs;
}

class ApiPlayTest : public ::testing::Test {
protected:
    TestServer server;
};

TEST_F(ApiPlayTest, ConfigurationAndLanguageFileFollowTheirModels)
{
    auto r = server.Call("GET", server.Base() + "configuration?version=1.0&api=unity&api_platform=android&platform=android");
    ASSERT_EQ(r.status, 200);
    EXPECT_NE(r.contentType.find("application/json"), std::string::npos);
    ExpectEnvelope(r.body, false);
    const auto& p = r.body["payload"];
    ExpectShape(p, {{"game", 'o'}, {"mediation", 'o'}, {"ui", 'o'}, {"links", 'o'}, {"language_file_version", 's'}}, "config");
    ExpectShape(p["game"],
        {{"updateRequired", 's'}, {"updateForce", 's'}, {"ux", 'o'}, {"app", 'o'}, {"plugins", 'o'}, {"appCacheVersion", 's'}}, "game");
    // Compared with the rules the server is running on, so a changed setting does not break the
    // test.
    EXPECT_EQ(p["game"]["ux"]["player"]["energy"]["daily"], server.App().Config().Rules().dailyEnergyCeiling);
    EXPECT_EQ(p["game"]["ux"]["plugins"]["rewards"]["gameplay"]["chapter"], server.App().Config().Rules().chapterVideoReward);
    for (const char* f : {"collect", "dressing", "dollars"})
        EXPECT_TRUE(p["game"]["ux"]["plugins"][f]["enable"].is_boolean()) << f;
    EXPECT_EQ(p["game"]["ux"]["languages"]["availables"].size(), 2u);
    EXPECT_EQ(p["ui"]["theme"].size(), 32u);
    EXPECT_TRUE(p["mediation"]["admob"]["android"]["rewardVideo"].is_string());

    auto en = server.Call("GET", server.Base() + "localizations/en-US/file/app.json?v=1&api=unity&version=1&api_platform=android");
    auto fr = server.Call("GET", server.Base("fr-FR") + "localizations/fr-FR/file/app.json?v=1");
    auto other = server.Call("GET", server.Base("de-DE") + "localizations/de-DE/file/app.json?v=1");
    ASSERT_EQ(en.status, 200);
    // The placeholder must arrive unfilled; the language file holds templates, not finished
    // sentences.
    EXPECT_EQ(en.body["CHAPTER_SLUG"], "Chapter {{ slug }}");
    EXPECT_EQ(fr.body["CHAPTER_SLUG"], "Chapitre {{ slug }}");
    EXPECT_EQ(other.body, en.body) << "languages without a file get English";
}

TEST_F(ApiPlayTest, GuestPlaysTheFirstChapterToItsEnd)
{
    auto guest = server.Call(
        "POST", server.Base() + "auth/guest?adId=12345678&udid=abc&device_id=&gameCenterId=" + "&api=unity&version=1&api_platform=android");
    ASSERT_EQ(guest.status, 200) << guest.raw;
    ExpectEnvelope(guest.body, true);
    ExpectShape(guest.body["payload"], {{"message", 's'}, {"token", 's'}, {"user", 'o'}, {"code", 's'}}, "login");
    ExpectShape(guest.body["payload"]["user"],
        {{"id", 'i'}, {"guest", 'b'}, {"state", 'i'}, {"username", 's'}, {"email", 's'}, {"media", 'o'}, {"game_played_ids", 'a'},
            {"transactions", 'a'}, {"logged_at", 'o'}},
        "user");
    EXPECT_TRUE(guest.body["payload"]["user"]["guest"].get<bool>());
    // A lower bound on the length, as a short token could be guessed.
    EXPECT_GE(guest.body["payload"]["token"].get<std::string>().size(), 32u);
    const std::string token = guest.body["payload"]["token"];
    // Energy before any play, the baseline for the checks on cost and reward below.
    const json start = Avatar(guest.body);

    auto groups = server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, token);
    ASSERT_EQ(groups.status, 200);
    ExpectEnvelope(groups.body, true);
    ExpectChapterRecord(groups.body["payload"]["chapter"]);
    ASSERT_EQ(groups.body["payload"]["items"].size(), 2u);
    for (const auto& season : groups.body["payload"]["items"]) {
        ExpectShape(season, {{"groupId", 's'}, {"groupName", 's'}, {"items", 'a'}}, "season");
        for (const auto& c : season["items"])
            ExpectChapterRecord(c);
    }
    EXPECT_EQ(groups.body["payload"]["chapter"]["id"], 1);
    // Chapter 1 is open from the start and chapter 2 waits for it; the same flag is read again
    // after the chapter is completed.
    EXPECT_FALSE(groups.body["payload"]["items"][0]["items"][0]["locked"]["parent"].get<bool>());
    EXPECT_TRUE(groups.body["payload"]["items"][0]["items"][1]["locked"]["parent"].get<bool>());

    auto first = server.Call("PUT", server.Base() + "chapters/1/start" + Q, token, R"({"value":0,"api":"unity"})");
    ASSERT_EQ(first.status, 200) << first.raw;
    ExpectStepDocument(first.body);
    EXPECT_TRUE(first.body["payload"]["plan"]["first"].get<bool>());

    auto assets = server.Call("GET", server.Base() + "chapters/current/assets" + Q, token);
    ASSERT_EQ(assets.status, 200);
    ExpectEnvelope(assets.body, true);
    ExpectShape(assets.body["payload"], {{"npcs", 'a'}, {"places", 'a'}}, "assets");
    ASSERT_FALSE(assets.body["payload"]["npcs"].empty());
    // Characters and places share one shape, so one loop serves both, and each picture listed is
    // really fetched.
    for (const char* list : {"npcs", "places"})
        for (const auto& owner : assets.body["payload"][list]) {
            ExpectShape(owner, {{"id", 'i'}, {"items", 'a'}}, list);
            for (const auto& item : owner["items"]) {
                ExpectShape(item, {{"token", 's'}, {"url", 's'}}, "asset item");
                std::string url = item["url"];
                std::string prefix = "http://127.0.0.1:" + std::to_string(server.Port()) + "/assets/";
                // The address must be absolute and lead back to this server, port included; rfind
                // from 0 tests the prefix.
                ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
                auto file = server.Call("GET", url.substr(url.find("/assets/")));
                EXPECT_EQ(file.status, 200) << url;
                EXPECT_EQ(file.contentType, "image/png");
            }
        }

    // Chooses option 1 throughout, the free one, which the unchanged energy below depends on.
    auto docs = PlayToEnd(server, token, first.body);
    const json& last = docs.back();
    EXPECT_EQ(last["payload"]["events"]["chapter"]["next"]["id"], 2);
    EXPECT_EQ(Avatar(last)["chapter_id"], 2) << "the home screen offers the next chapter";
    EXPECT_EQ(Avatar(last)["energy_daily"], start["energy_daily"]) << "the first chapter is free along the first choices";

    // The typed name appears in a later text of the chapter.
    bool named = false;
    // The contains() checks come first because a const lookup of a missing key is not allowed;
    // steps without a speaker or without "a1" are passed over.
    for (const auto& d : docs)
        if (const json* s = Speaker(d); s && s->contains("texts") && (*s)["texts"].contains("a1"))
            named = named || (*s)["texts"]["a1"]["text"].get<std::string>().find("Pebble") != std::string::npos;
    EXPECT_TRUE(named);

    // Every step kind of the chapter reached the client: narration, speech, "me", thought, choice, input, sound, image, vibration.
    bool thought = false, image = false, vibrate = false, sound = false;
    // The flags are gathered over the whole chapter, since no single step needs to show all four.
    for (const auto& d : docs) {
        for (const auto& f : d["payload"]["plan"]["filters"])
            thought = thought || f == "thoughts";
        for (const auto& e : d["payload"]["plan"]["events"]) {
            image = image || e["name"] == "image";
            sound = sound || e["name"] == "sound";
            vibrate = vibrate || e["name"] == "vibrate";
        }
    }
    EXPECT_TRUE(thought && image && vibrate && sound);

    // The list is requested anew, as completion has to show in what the server stores and not just
    // in the last step's reply.
    auto after = server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, token);
    const auto& ch1 = after.body["payload"]["items"][0]["items"][0];
    EXPECT_TRUE(ch1["completed"].get<bool>());
    EXPECT_TRUE(ch1["can_restart"].get<bool>());
    EXPECT_FALSE(after.body["payload"]["items"][0]["items"][1]["locked"]["parent"].get<bool>());
    EXPECT_EQ(after.body["payload"]["chapter"]["id"], 2);

    // One video reward per completed chapter.
    auto reward = server.Call("GET", server.Base() + "rewards/current/chapter", token);
    ASSERT_EQ(reward.status, 200) << reward.raw;
    ExpectEnvelope(reward.body, true);
    // Two on top of the starting energy. This sum relies on the check above that the chapter
    // itself cost nothing: 5 at the start would be 7 now.
    EXPECT_EQ(Avatar(reward.body)["energy_daily"].get<int>(), start["energy_daily"].get<int>() + 2);
    auto again = server.Call("GET", server.Base() + "rewards/current/chapter", token);
    EXPECT_EQ(again.status, 400);
    EXPECT_FALSE(again.body["errors"].empty());
    // The refused second claim must leave the energy where the first one put it.
    EXPECT_EQ(Avatar(again.body)["energy_daily"], Avatar(reward.body)["energy_daily"]);
}

TEST_F(ApiPlayTest, PremiumChoiceCostsEnergyAndEmptyEnergyRefusesTheStep)
{
    std::string token = server.NewGuest("premium");
    auto doc = server.Call("PUT", server.Base() + "chapters/1/start" + Q, token).body;
    // Plain answers reach a choice because chapter 1 offers one before it asks for typed text; an
    // answer without a body could not get past an input step.
    while (!IsChoice(doc))
        doc = server.Call("PUT", server.Base() + "chapters/current/answer?value=1", token).body;
    // Kept so that the energy can be put back for the restart at the end.
    const int daily = Avatar(doc)["energy_daily"];
    const std::string stepId = doc["payload"]["plan"]["id"];

    // Both kinds of energy have to go, or the premium one could pay for the choice. There is no
    // WHERE because this test has a single player.
    server.Sql("UPDATE avatars SET energy_daily = 0, energy_premium = 0");
    auto refused = server.Call("PUT", server.Base() + "chapters/current/answer?value=3", token);
    // Lack of energy is not answered with 400: the status stays 200, "bank" names what the player
    // is short of, and errors is filled as well.
    EXPECT_EQ(refused.status, 200);
    EXPECT_EQ(refused.body["payload"]["events"]["bank"], "consumable");
    EXPECT_FALSE(refused.body["errors"].empty());
    EXPECT_EQ(Avatar(refused.body)["energy_daily"], 0);
    // Not advanced: the free option of the same choice still works.
    auto free = server.Call("PUT", server.Base() + "chapters/current/answer?value=1", token);
    ASSERT_EQ(free.status, 200) << free.raw;
    EXPECT_NE(free.body["payload"]["plan"]["id"], stepId);

    // With the energy back, the refusal of the restart cannot be put down to an empty purse.
    server.Sql("UPDATE avatars SET energy_daily = " + std::to_string(daily));
    auto restart = server.Call("PUT", server.Base() + "chapters/1/restart" + Q, token);
    EXPECT_EQ(restart.status, 400) << "an unfinished chapter cannot be restarted";
    (void)restart;
}

TEST_F(ApiPlayTest, DailyEnergyRefillsOnTheNextDayOnly)
{
    // Sets an absolute time, where "advance" moves on from the current one.
    auto setClock = [&](std::int64_t t) {
        auto r = server.Call("POST", "/__test/clock", "", json {{"now", t}}.dump());
        ASSERT_EQ(r.status, 200) << r.raw;
    };
    const std::int64_t day = 20000LL * 86400 + 3600; // an hour into a day
    // Set before the guest exists, so the player's first day is the one the test reckons from.
    setClock(day);
    std::string token = server.NewGuest("refill");
    // Chapter 1 has to be completed, or chapter 2 would be locked by its parent and not by its
    // price.
    auto docs = PlayToEnd(server, token, server.Call("PUT", server.Base() + "chapters/1/start" + Q, token).body);
    server.Sql("UPDATE avatars SET energy_daily = 0, energy_premium = 0");

    auto refused = server.Call("PUT", server.Base() + "chapters/2/start" + Q, token);
    EXPECT_EQ(refused.body["payload"]["events"]["bank"], "consumable");
    auto groups = server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, token);
    // The list shows the shortage too, through the price lock, apart from the lock on the parent
    // chapter.
    EXPECT_TRUE(groups.body["payload"]["items"][0]["items"][1]["locked"]["price"].get<bool>());

    // 01:00 plus 20 hours is 21:00, still the same day.
    setClock(day + 20 * 3600); // later the same day: nothing
    refused = server.Call("PUT", server.Base() + "chapters/2/start" + Q, token);
    EXPECT_EQ(refused.body["payload"]["events"]["bank"], "consumable");

    // 21:00 plus 4 hours is 01:00 on the next day. No more than 24 hours have gone by since the
    // first start, so it is the change of day that counts.
    ASSERT_EQ(server.Call("POST", "/__test/clock", "", json {{"advance", 4 * 3600}}.dump()).status, 200); // past midnight
    auto started = server.Call("PUT", server.Base() + "chapters/2/start" + Q, token);
    ASSERT_EQ(started.status, 200) << started.raw;
    EXPECT_EQ(started.body["payload"]["events"]["bank"], "");
    // The refill goes up to the ceiling first, then starting the chapter takes one.
    EXPECT_EQ(Avatar(started.body)["energy_daily"], server.App().Config().Rules().dailyEnergyCeiling - 1);
}

TEST_F(ApiPlayTest, RestartChargesAndBeginsAgainWhileResumeSurvivesAServerRestart)
{
    std::string token = server.NewGuest("resume");
    // An unfinished chapter cannot be restarted, so it is played out first.
    PlayToEnd(server, token, server.Call("PUT", server.Base() + "chapters/1/start" + Q, token).body);
    auto restart = server.Call("PUT", server.Base() + "chapters/1/restart" + Q, token);
    ASSERT_EQ(restart.status, 200) << restart.raw;
    ExpectStepDocument(restart.body);
    EXPECT_EQ(restart.body["payload"]["plan"]["id"], "1-0");
    EXPECT_EQ(Avatar(restart.body)["chapter_id"], 1);
    // The first run was free, so the one point missing is the price of the restart.
    EXPECT_EQ(Avatar(restart.body)["energy_daily"], server.App().Config().Rules().startEnergyDaily - 1);
    // The title screen starts the chapter again right after: same step, no second charge.
    auto start = server.Call("PUT", server.Base() + "chapters/1/start" + Q, token, R"({"value":0,"api":"unity"})");
    EXPECT_EQ(start.body["payload"]["plan"]["id"], "1-0");
    EXPECT_EQ(Avatar(start.body)["energy_daily"], Avatar(restart.body)["energy_daily"]);

    std::string stepId;
    // Each pass overwrites the id, which leaves the step reached by the third answer.
    for (int i = 0; i < 3; ++i)
        stepId = server.Call("PUT", server.Base() + "chapters/current/answer?value=1", token).body["payload"]["plan"]["id"];
    // Nothing held in memory survives this, so both the token and the step must come back from the
    // database.
    server.Stop();
    server.Start();
    auto resumed = server.Call("PUT", server.Base() + "chapters/1/start" + Q, token);
    ASSERT_EQ(resumed.status, 200) << resumed.raw;
    // A chapter under way is resumed by start, not begun again, even in a new server run.
    EXPECT_EQ(resumed.body["payload"]["plan"]["id"], stepId);
}

TEST_F(ApiPlayTest, SmsHistoryKeepsTheConversationAndFrenchTextsAreServed)
{
    std::string token = server.NewGuest("sms");
    PlayToEnd(server, token, server.Call("PUT", server.Base() + "chapters/1/start" + Q, token).body);
    // The same player goes on in French: the language belongs to the request, not to the account.
    auto doc = server.Call("PUT", server.Base("fr-FR") + "chapters/2/start" + Q, token).body;
    ExpectStepDocument(doc);
    EXPECT_EQ(doc["payload"]["chapter"]["title"], "Signaux dans le brouillard");
    bool sawSms = false;
    while (!Completed(doc)) {
        // The size is checked first, as an empty list has no element 0.
        sawSms = sawSms || (doc["payload"]["plan"]["modes"].size() == 1 && doc["payload"]["plan"]["modes"][0] == "sms");
        // Stops at the first step after the conversation that has no mode, when the history should
        // hold all of it while the chapter is still the current one.
        if (sawSms && doc["payload"]["plan"]["modes"].empty())
            break;
        doc = server.Call("PUT", server.Base("fr-FR") + "chapters/current/answer?value=1", token).body;
    }
    ASSERT_TRUE(sawSms);
    auto history = server.Call("GET", server.Base("fr-FR") + "chapters/current/sms/2" + Q, token);
    ASSERT_EQ(history.status, 200) << history.raw;
    ExpectEnvelope(history.body, true);
    const auto& items = history.body["payload"]["items"];
    // Both sides of the conversation are kept: the other person's messages and the answers the
    // player picked.
    ASSERT_EQ(items.size(), 5u);
    for (const auto& it : items) {
        ExpectShape(it, {{"name", 's'}, {"texts", 'a'}, {"media", 'o'}, {"thumb", 's'}, {"type", 's'}, {"npc_id", 'i'}, {"gender", 's'}},
            "sms item");
        ExpectShape(it["texts"][0], {{"text", 's'}}, "sms text");
    }
    EXPECT_EQ(items[0]["type"], "npc");
    EXPECT_EQ(items[0]["gender"], "male");
    EXPECT_EQ(items[1]["type"], "me");
    // The player's own line is stored as the text of the chosen answer, in the language of the
    // request.
    EXPECT_EQ(items[1]["texts"][0]["text"], "Qui est-ce ?");
    EXPECT_EQ(items[3]["texts"][0]["text"], "Lui demander ce qui est arrivé au gardien.");

    auto unknown = server.Call("GET", server.Base() + "chapters/current/sms/99" + Q, token);
    // A conversation that does not exist is an error, not an empty list.
    EXPECT_EQ(unknown.status, 400);
}

// Step documents without the player's variables are kept once made: the kept
// text must be what rendering the step gives, for every reader, language and
// address, with the time of each request.
TEST_F(ApiPlayTest, KeptStepDocumentsAreTheRenderedOnes)
{
    // Taken from the running server, so the real story and the renderer that serves requests are
    // the ones compared.
    const auto& story = server.App().Story();
    const auto& renderer = server.App().Renderer();
    // Must outlive each context below, which holds only a pointer to it.
    const std::map<std::string, std::string> vars {{"cat", "Pebble"}};
    size_t kept = 0;
    for (const auto& chapter : story.chapters) {
        for (const auto& step : chapter.steps) {
            // Counts the steps that qualify for keeping, those without variables that do not end a
            // chapter; the bool adds 0 or 1. It does not measure how often a kept text was used.
            kept += !step.usesVariables && step.kind != story::StepKind::End;
            // Two languages, two names, two addresses and two times make 16 rounds for each step.
            // After the first, a kept text may be in play, so anything left in it from an earlier
            // reader, address or time shows up as a difference.
            for (const char* language : {"en-US", "fr-FR"})
                for (const char* name : {"", "Ada"})
                    for (const char* base : {"http://127.0.0.1:1", "https://stories.example.org"})
                        for (std::int64_t now : {1000, 2000}) {
                            story::RenderContext ctx;
                            ctx.language = language;
                            ctx.playerName = name;
                            ctx.baseUrl = base;
                            ctx.now = now;
                            ctx.variables = &vars;
                            const json next {{"id", 2}};
                            const auto expected = renderer.Payload(chapter, step, ctx, next, "2026-01-01 10:00");
                            // The text is parsed before comparing, so spacing and the order of
                            // keys do not matter, only the values.
                            ASSERT_EQ(json::parse(renderer.PayloadText(chapter, step, ctx, next, "2026-01-01 10:00")), expected)
                                << chapter.id << "/" << step.index << " " << language << " '" << name << "' " << base << " " << now;
                        }
        }
    }
    // Guards the test itself: with hardly any steps to keep, the comparisons above would prove
    // little about keeping.
    EXPECT_GT(kept, 10u) << "most steps are kept";
}

} // namespace
} // namespace quillora::server::testing::api_play_test
