// `quillora --probe`: one request through the request engine, judged attempt by attempt.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include <stdlib.h>

#include "E2ESupport.h"

using nlohmann::json;

namespace {

// A folder of this run's own, so parallel runs of the suite never share a database.
std::string RunDir() {
    // The static runs this once per process, so the client's data and the server's database end up
    // under the same folder. mkdtemp writes the unique part over the X's in place, which is why
    // the pattern is a writable array.
    static const std::string dir = [] {
        char pattern[] = "/tmp/quillora-e2e-probe-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

std::vector<json> ProbeLines(const std::vector<std::string>& args) {
    ChildProcess p;
    std::vector<std::string> argv = {QUILLORA_BIN, "--data-dir", RunDir() + "/client"};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_TRUE(p.Start(argv));
    std::vector<json> lines;
    while (auto l = p.ReadLine(60)) {
        // Exceptions are off for this parse: a line that is not JSON comes back discarded and is
        // skipped, so other output may be mixed in with the reports.
        json j = json::parse(*l, nullptr, false);
        if (!j.is_discarded()) lines.push_back(j);
        // The line with "delivered" closes a probe, so nothing after it is read.
        if (j.contains("delivered")) break;
    }
    return lines;
}

}  // namespace

TEST(ProbeE2E, UnreachableServerIsTriedFourTimesThenOffered) {
    auto lines =
        ProbeLines({"--probe", "post", "http://127.0.0.1:1/en-US/game/quillora/x", "--server", "http://127.0.0.1:1"});
    // Four attempt lines and the closing one.
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i]["attempt"], i + 1);
        EXPECT_EQ(lines[i]["status"], 0);
        EXPECT_EQ(lines[i]["judged"], "transport");
    }
    EXPECT_TRUE(lines[4]["delivered"].is_null());
    EXPECT_TRUE(lines[4]["popup"].get<bool>());
}

#ifdef QUILLORA_SERVER_BIN
TEST(ProbeE2E, ReferenceServerAnswersAreJudgedAsTheGameJudgesThem) {
    ChildProcess server;
    ASSERT_TRUE(server.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", RunDir() + "/server.db"}));
    auto listening = server.ReadLine(20);
    ASSERT_TRUE(listening);
    std::string base = listening->substr(listening->find("http://"));

    auto ok = ProbeLines({"--probe", "GET", base + "/en-US/game/quillora/configuration", "--server", base});
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[0]["judged"], "ok");
    EXPECT_EQ(ok[0]["status"], 200);
    // The delivered body is a string that itself holds JSON, hence the second parse.
    json delivered = json::parse(ok[1]["delivered"].get<std::string>());
    EXPECT_EQ(delivered["status"], "success");
    EXPECT_FALSE(ok[1]["popup"].get<bool>());

    // No token: the server's refusal is delivered to the caller, not retried.
    auto refused = ProbeLines(
        {"--probe", "GET", base + "/en-US/game/quillora/avatars/current/chapters/all/grouped", "--server", base});
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["status"], 400);
    EXPECT_FALSE(refused[1]["delivered"].is_null());
}
#endif
