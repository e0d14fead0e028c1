/*
 * Plays the demo story over HTTP and checks how choices, script edits, restarts and the writers'
 * route change what a reader sees. The fixture serves a temporary copy of the content: Edit
 * changes a script on disk, Reload has the running server take it in, and Start or Answer then
 * fetches a step. Each step's reply is handed to the next Answer, which reads from it what kind of
 * request to send. Reload has to come between an Edit and the check of its text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "TestServer.h"
#include "story/StoryWatcher.h"

namespace quillora::server::testing::writer_loop_test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Relative to the content folder. Script errors carry the same form in `file`, which a test below
// compares with this constant.
const std::string CH1 = "story/chapters/s1-01-keepers-letter.qs";

// Every text a step shows, joined: narrative, speech, answers.
std::string Shown(const json& doc)
{
    // Elements without a speaker are skipped. The bar after each text keeps a searched phrase from
    // matching across the end of one text and the start of the next. `doc` is const, and
    // operator[] on a const json must not meet a missing key, so only pass replies that hold a
    // plan.
    std::string out;
    for (const auto& e : doc["payload"]["plan"]["elements"])
        if (e["speaker"].get<bool>())
            for (const auto& [key, item] : e["texts"].items())
                out += item["text"].get<std::string>() + "|";
    return out;
}

// Returns how many answers a real choice offers, or 0 for a step without one. A "me" element
// without "a2" has nothing to choose between and counts as 0; one with a1, a2 and a3 gives 3.
int Answers(const json& doc)
{
    for (const auto& e : doc["payload"]["plan"]["elements"])
        if (e["type"] == "me" && e["texts"].contains("a2"))
            return static_cast<int>(e["texts"].size());
    return 0;
}

// True when the step waits for typed text. Answer asks this first, because such a step needs a
// body with the inputs and not just an option number.
bool IsInput(const json& doc)
{
    for (const auto& e : doc["payload"]["plan"]["elements"])
        if (e["type"] == "me" && e["inputs"].contains("a1"))
            return true;
    return false;
}

// A copy of the demo content that a test may edit, served with the writers' route on.
class WriterLoopTest : public ::testing::Test {
protected:
    // The copy must be complete before the server is built, since the server loads its story from
    // it. Random numbers in the folder name keep test runs from sharing a copy. The `true` turns
    // on the writers' route.
    WriterLoopTest()
    {
        std::random_device rd;
        content_ = fs::temp_directory_path() / ("quillora-writer-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::copy(QUILLORA_SERVER_CONTENT_DIR, content_, fs::copy_options::recursive);
        server_ = std::make_unique<TestServer>(content_.string(), true);
    }
    ~WriterLoopTest() override
    {
        // Members are destroyed only after this body has run, so the server is stopped by hand
        // before its folder goes. The error_code overload keeps a failed removal from throwing out
        // of a destructor.
        server_.reset();
        std::error_code ec;
        fs::remove_all(content_, ec);
    }

    TestServer& server() { return *server_; }

    // For calls that should succeed: any status but 200 fails the test, though the body is still
    // returned. Tests that expect a refusal use server().Call instead.
    json Call(const std::string& method, const std::string& path, const std::string& token, const std::string& body = "")
    {
        auto r = server().Call(method, server().Base() + path + Q, token, body);
        EXPECT_EQ(r.status, 200) << path << " " << r.raw;
        return r.body;
    }
    json Start(const std::string& token, int chapter) { return Call("PUT", "chapters/" + std::to_string(chapter) + "/start", token); }
    // Takes the player one step on from `doc`, which must be their current step. `option` counts
    // only at a real choice: with option 2, a three-way choice sends value=2 and a plain line
    // sends value=1.
    json Answer(const std::string& token, const json& doc, int option)
    {
        if (IsInput(doc))
            return server()
                .Call(
                    "PUT", server().Base() + "chapters/current/answer" + Q + "&value=1", token, json {{"inputs", {{"1", "Pebble"}}}}.dump())
                .body;
        auto r = server().Call(
            "PUT", server().Base() + "chapters/current/answer" + Q + "&value=" + std::to_string(Answers(doc) ? option : 1), token);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.body;
    }
    // Answers until a step shows `text` (or the chapter ends); returns that step.
    json PlayUntil(const std::string& token, json doc, const std::string& text, int option = 1)
    {
        // The limit of 100 answers stops a story that loops. The last step is returned even when
        // the text never came up, so callers check for it themselves.
        for (int guard = 0; guard < 100 && Shown(doc).find(text) == std::string::npos; ++guard) {
            // `doc` is a non-const copy, so a missing key reads as null, which differs from
            // "completed", and play goes on.
            if (doc["payload"]["events"]["chapter"]["state"] == "completed")
                break;
            doc = Answer(token, doc, option);
        }
        return doc;
    }
    // Searches for a control character that story text does not hold, so play runs on until the
    // chapter is completed or the answer limit is reached.
    json PlayToEnd(const std::string& token, json doc, int option = 1) { return PlayUntil(token, doc, "\x01", option); }

    // Replaces the first match only, and `from` must match exactly, line breaks included. A failed
    // ASSERT leaves just this function; the calling test carries on. The whole file is read before
    // it is opened for writing, which empties it.
    void Edit(const std::string& file, const std::string& from, const std::string& to)
    {
        std::ifstream in(content_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(content_ / file) << text;
    }
    // Returns whether the server accepted the edited scripts. The error list is copied out on
    // success too, and warnings are dropped.
    bool Reload(std::vector<story::ScriptError>* errorsOut = nullptr)
    {
        std::vector<story::ScriptError> errors, warnings;
        bool ok = server().App().ReloadStory(errors, warnings);
        if (errorsOut)
            *errorsOut = errors;
        return ok;
    }

    fs::path content_;
    std::unique_ptr<TestServer> server_;
};

TEST_F(WriterLoopTest, AChoiceInChapterOneChangesWhatChapterThreeShows)
{
    struct Case {
        int option; // in chapter 1's first choice: 1 kind, 2 careful
        const char* inesSays;
        int theoOptions;
    };
    const std::vector<Case> cases = {{1, "Mara told me about you", 3}, {2, "Mara says you ask a lot of questions", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string token = server().NewGuest("reader" + std::to_string(c.option));
        // `option` is used at each choice on the way to the name question. The rest of chapter 1
        // is then played with the same option, so one run is kind or careful throughout.
        auto doc = PlayUntil(token, Start(token, 1), "Name the cat", c.option);
        EXPECT_TRUE(IsInput(doc)) << "the typed input's question is the step's text: " << doc.dump();
        PlayToEnd(token, doc, c.option);
        PlayToEnd(token, Start(token, 2));
        auto archive = PlayUntil(token, Start(token, 3), "Then look at this");
        // PlayUntil also stops at the end of a chapter; a state of "started" tells that it stopped
        // before that.
        ASSERT_EQ(archive["payload"]["events"]["chapter"]["state"], "started");
        auto choice = PlayUntil(token, Start(token, 3), "Show him the photograph");
        EXPECT_EQ(Answers(choice), c.theoOptions);
        // The line before "Then look at this" is the one chapter 1 decided.
        std::string seen;
        // Start resumes a chapter under way, so the writers' route is used to go back to before
        // the line in question. No variables are sent, so what chapter 1 stored must still decide
        // the line.
        auto d = Call("PUT", "chapters/3/from", token, R"({"label":""})");
        for (int guard = 0; guard < 10 && Shown(d).find("Then look at this") == std::string::npos; ++guard) {
            seen += Shown(d);
            d = Answer(token, d, 1);
        }
        EXPECT_NE(seen.find(c.inesSays), std::string::npos) << seen;
    }
}

TEST_F(WriterLoopTest, ProgressSurvivesEditsAroundThePlayer)
{
    const std::string token = server().NewGuest("editor");
    auto doc = PlayUntil(token, Start(token, 1), "Nobody knows");
    ASSERT_NE(Shown(doc).find("Nobody knows"), std::string::npos);

    // A line inserted before the player and one removed before: same line on resume.
    Edit(CH1, "me: Hello, Mara.", "narrate: A gull screams.\nme: Hello, Mara.");
    // The first edit pushes the later lines down by one and this one rewords an earlier line.
    // Resuming on the same text therefore needs more than a saved line number.
    Edit(CH1, "image letter\nnarrate: In your pocket", "image letter\nnarrate: In your coat");
    ASSERT_TRUE(Reload());
    EXPECT_NE(Shown(Start(token, 1)).find("Nobody knows"), std::string::npos);

    // The player's own line removed: back to the latest line they saw that still exists, logged.
    Edit(CH1,
        "mara worried: Nobody knows. He went out to the lighthouse a week ago and never came back.\n"
        "  fr: Personne ne sait. Il est parti au phare il y a une semaine et n'est jamais revenu.\n",
        "");
    ASSERT_TRUE(Reload());
    ::testing::internal::CaptureStderr();
    // The server runs inside this process, so its log lands in the capture. Capturing starts after
    // Reload, which ties the logged move to the moment the player resumes.
    auto resumed = Start(token, 1);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(Shown(resumed).find("Hello, Mara. Where is he?"), std::string::npos) << Shown(resumed);
    EXPECT_NE(log.find("story changed: avatar"), std::string::npos) << log;
    // Once moved, the player stays put without being logged again, and plays on.
    ::testing::internal::CaptureStderr();
    auto next = Answer(token, resumed, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("story changed"), std::string::npos);
    EXPECT_NE(Shown(next).find("A missing keeper"), std::string::npos) << Shown(next);
}

TEST_F(WriterLoopTest, ARestartUndoesOnlyTheChaptersOwnChanges)
{
    const std::string token = server().NewGuest("replayer");
    PlayToEnd(token, Start(token, 1), 1); // kind: trust 1
    // Reads the variable straight from the database; "unset" means there is no row, which differs
    // from a stored 0. The query names no avatar, which works because this test signs in a single
    // guest.
    auto trust = [&]() {
        auto s = server().App().Database().Lock();
        auto q = s.Prepare("SELECT value FROM variables WHERE name = 'mara_trust'");
        return q.Step() ? q.Text(0) : std::string("unset");
    };
    EXPECT_EQ(trust(), "1");
    // The expected values run 1 after the kind play, unset after the restart, still unset after
    // the careful play, and 1 after the last kind replay. The restart's reply is the chapter's
    // first step, so play goes on from it.
    auto restart = Call("PUT", "chapters/1/restart", token);
    EXPECT_EQ(trust(), "unset") << "back to what it was when the chapter was first started";
    PlayToEnd(token, restart, 2); // careful: no trust
    EXPECT_EQ(trust(), "unset");
    PlayToEnd(token, Call("PUT", "chapters/1/restart", token), 1);
    EXPECT_EQ(trust(), "1") << "a replay counts once, not on top of the first play";
}

TEST_F(WriterLoopTest, AnEditIsServedAtOnceAndABrokenOneIsNot)
{
    // Created before the edit, so that its starting point is the untouched folder. It reports a
    // change once: the second call after the same edit returns false.
    story::StoryWatcher watcher(content_.string());
    EXPECT_FALSE(watcher.Changed());
    const std::string token = server().NewGuest("watcher");
    Edit(CH1, "The ferry leaves you on a wet quay.", "The ferry leaves you on a frozen quay.");
    EXPECT_TRUE(watcher.Changed());
    EXPECT_FALSE(watcher.Changed());
    ASSERT_TRUE(Reload());
    EXPECT_NE(Shown(Start(token, 1)).find("frozen quay"), std::string::npos);

    Edit(CH1, "frozen quay", "frozen {quai}");
    std::vector<story::ScriptError> errors;
    EXPECT_FALSE(Reload(&errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, CH1);
    EXPECT_EQ(errors[0].line, 15);
    // A new guest has no progress in chapter 1, so Start shows the opening as the server now holds
    // it.
    const std::string other = server().NewGuest("watcher2");
    EXPECT_NE(Shown(Start(other, 1)).find("frozen quay"), std::string::npos) << "the last good story is still served";
}

TEST_F(WriterLoopTest, TheWritersRouteStartsAnywhereWithGivenStateAndIsOffByDefault)
{
    const std::string token = server().NewGuest("dev");
    // The guest has played nothing, yet lands at the label "ask" in chapter 5.
    auto at = Call("PUT", "chapters/5/from", token, R"({"label":"ask"})");
    EXPECT_NE(Shown(at).find("The keeper is alive"), std::string::npos) << Shown(at);
    // Setting mara_trust to 2 opens the third answer without playing chapter 1, the same count the
    // kind choice leads to.
    auto withTrust = Call("PUT", "chapters/3/from", token, R"({"label":"", "variables":{"mara_trust":2}})");
    auto choice = PlayUntil(token, withTrust, "Show him the photograph");
    EXPECT_EQ(Answers(choice), 3);

    auto wrong = server().Call("PUT", server().Base() + "chapters/5/from" + Q, token, R"({"label":"aks"})");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_NE(wrong.raw.find("did you mean 'ask'?"), std::string::npos) << wrong.raw;

    // A second server with default options runs beside the fixture's. It gets the same request
    // that worked above, so the 404 comes from the route being off.
    TestServer plain;
    const std::string player = plain.NewGuest("player");
    auto refused = plain.Call("PUT", plain.Base() + "chapters/5/from" + Q, player, R"({"label":"ask"})");
    EXPECT_EQ(refused.status, 404);
}

} // namespace
} // namespace quillora::server::testing::writer_loop_test
