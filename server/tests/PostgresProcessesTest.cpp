#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "PgTestDatabase.h"
#include "TestServer.h"
#include "db/Connection.h"

namespace quillora::server::testing::postgres_processes_test {
namespace {

using nlohmann::json;

// One real quillora-server process on the given database and a free port.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& db)
    {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::string bin = QUILLORA_SERVER_BINARY;
            std::vector<std::string> args = {bin, "--db", db, "--port", "0", "--threads", "8", "--log-level", "warn"};
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[256] = {};
        if (fgets(line, sizeof line, f))
            std::sscanf(line, "listening on http://127.0.0.1:%d", &port_);
        fclose(f);
    }
    ~ServerProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

const std::string BASE = "/en-US/game/quillora/";

// Two servers on one PostgreSQL database answer for the same player at the
// same time: every answer is applied once, whichever process takes it.
TEST(PostgresProcessesTest, TwoProcessesAnsweringForOnePlayerNeverAdvanceAStepTwice)
{
    if (PgTestDatabase::Cluster().empty())
        GTEST_SKIP() << "QUILLORA_TEST_PG is not set: run through scripts/with-postgres.sh";
    PgTestDatabase database;
    ASSERT_FALSE(database.Address().empty()) << database.Error();
    ServerProcess a(database.Address());
    ASSERT_GT(a.Port(), 0);
    ServerProcess b(database.Address()); // starts while A's schema exists: no second migration
    ASSERT_GT(b.Port(), 0);

    httplib::Client ca("127.0.0.1", a.Port());
    auto guest = ca.Post((BASE + "auth/guest?adId=1&udid=two-processes").c_str(), "", "application/json");
    ASSERT_TRUE(guest && guest->status == 200);
    const std::string token = json::parse(guest->body)["payload"]["token"];
    const httplib::Headers auth {{"Authorization", "Bearer " + token}};
    ASSERT_EQ(ca.Put((BASE + "chapters/1/start").c_str(), auth, "", "application/json")->status, 200);

    // Each process takes answers with its own keys; every third key is sent to both.
    constexpr int PER_PROCESS = 6;
    std::vector<std::string> replies[2];
    auto player = [&](int which, int port) {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        for (int i = 0; i < PER_PROCESS; ++i) {
            std::string key = i % 3 == 0 ? std::string("shared") : std::string(which ? "one" : "zero");
            key += std::to_string(i);
            httplib::Headers h = auth;
            h.emplace("Idempotency-Key", key);
            auto r = c.Put((BASE + "chapters/current/answer?value=1").c_str(), h, TYPED, "application/json");
            ASSERT_TRUE(r) << "transport failure";
            ASSERT_EQ(r->status, 200) << r->body;
            replies[which].push_back(key + " " + json::parse(r->body)["payload"].dump());
        }
    };
    std::thread t0(player, 0, a.Port());
    std::thread t1(player, 1, b.Port());
    t0.join();
    t1.join();

    // A shared key gets one reply from both processes; distinct keys move to distinct steps.
    std::map<std::string, std::string> byKey;
    std::set<std::string> payloads;
    for (const auto& list : replies)
        for (const auto& r : list) {
            const std::string key = r.substr(0, r.find(' '));
            const std::string payload = r.substr(r.find(' ') + 1);
            if (auto it = byKey.find(key); it != byKey.end()) {
                EXPECT_EQ(it->second, payload) << key;
            }
            byKey[key] = payload;
        }
    for (const auto& [key, payload] : byKey)
        EXPECT_TRUE(payloads.insert(payload).second) << "two answers reached the same step: " << key;
    const int distinct = static_cast<int>(byKey.size());
    EXPECT_EQ(distinct, 2 * PER_PROCESS - 2);

    // The same number of answers from one process, one at a time, reaches the same step.
    auto reference = ca.Post((BASE + "auth/guest?adId=1&udid=reference").c_str(), "", "application/json");
    const std::string refToken = json::parse(reference->body)["payload"]["token"];
    const httplib::Headers refAuth {{"Authorization", "Bearer " + refToken}};
    ca.Put((BASE + "chapters/1/start").c_str(), refAuth, "", "application/json");
    for (int i = 0; i < distinct; ++i)
        ASSERT_EQ(ca.Put((BASE + "chapters/current/answer?value=1").c_str(), refAuth, TYPED, "application/json")->status, 200);

    std::string error;
    auto db = db::Connection::Open(database.Address(), db::Connection::Options {1}, error);
    ASSERT_TRUE(db) << error;
    auto s = db->Lock();
    auto q = s.Prepare("SELECT u.device_key, p.step FROM progress p JOIN avatars a ON a.id = p.avatar_id "
                       "JOIN users u ON u.id = a.user_id ORDER BY u.id");
    std::vector<std::int64_t> steps;
    while (q.Step())
        steps.push_back(q.Int(1));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], steps[1]) << "concurrent answers reached another step than the same answers one by one";
}

} // namespace
} // namespace quillora::server::testing::postgres_processes_test
