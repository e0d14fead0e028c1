#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

#include "TestServer.h"
#include "app/CommandLine.h"
#include "app/ConfigFile.h"
#include "app/Logger.h"
#include "db/Backup.h"
#include "db/Connection.h"

namespace quillora::server::testing::operations_test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string ANSWER = "chapters/current/answer?value=1";

// Every call with the typed text, which steps other than inputs ignore.
TestServer::Result Answer(TestServer& server, const std::string& token)
{
    return server.Call("PUT", server.Base() + ANSWER, token, TYPED);
}

TEST(OperationsConfigTest, FileThenFlagsAndSecretsMaskedWhenPrinted)
{
    TestServer scratch; // only for its temporary folder
    const fs::path file = scratch.Dir() / "server.toml";
    std::ofstream(file) << "db = \"postgresql://game:hunter2@db.internal:5432/quillora?password=hunter2\"\n"
                           "port = 9000\nthreads = 16\ntrusted-proxies = [\"10.0.0.1\", \"10.0.0.2\"]\n"
                           "public-url = \"https://stories.example.org\"\nlog-format = \"json\"\n"
                           "ads-callback-key = \"hunter2-ads\"\n";
    const std::string path = file.string();
    std::vector<std::string> args = {"quillora-server", "--port", "9100", "--config", path, "--log-level", "warn"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    app::CommandLine cmd;
    std::string error;
    ASSERT_TRUE(app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), cmd, error)) << error;
    EXPECT_EQ(cmd.settings.port, 9100); // the flag wins, even before --config
    EXPECT_EQ(cmd.settings.threads, 16);
    EXPECT_EQ(cmd.settings.logLevel, "warn");
    EXPECT_EQ(cmd.settings.logFormat, "json");
    EXPECT_EQ(cmd.settings.trustedProxies, (std::vector<std::string> {"10.0.0.1", "10.0.0.2"}));
    const std::string printed = cmd.settings.Describe();
    EXPECT_EQ(cmd.settings.adsCallbackKey, "hunter2-ads");
    EXPECT_EQ(printed.find("hunter2"), std::string::npos) << printed;
    EXPECT_NE(printed.find("postgresql://game:***@db.internal:5432/quillora?password=***"), std::string::npos) << printed;

    // Bad files and values name the line or the switch.
    struct Case {
        std::string text;
        std::string message;
    };
    for (const Case& c : std::vector<Case> {{"port = 80\nprot = 81\n", ":2: unknown setting prot"},
             {"port = \"many\"\n", "port needs a number"}, {"port = [\n", ":1"}, {"log-level = \"loud\"\n", "log-level is one of"},
             {"public-url = \"ftp://x\"\n", "public-url must be"}}) {
        std::ofstream(file) << c.text;
        app::CommandLine bad;
        std::vector<std::string> a2 = {"quillora-server", "--config", path};
        std::vector<char*> v2;
        for (auto& a : a2)
            v2.push_back(a.data());
        EXPECT_FALSE(app::CommandLine::Parse(static_cast<int>(v2.size()), v2.data(), bad, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave " << error;
    }
}

// Asset addresses: the public URL wins; forwarded headers count only from a trusted proxy.
TEST(OperationsAddressTest, AssetAddressesFollowPublicUrlAndTrustedProxies)
{
    struct Case {
        const char* name;
        std::string publicUrl;
        std::vector<std::string> trusted;
        httplib::Headers headers;
        std::string expected; // prefix of every asset address; empty: the server's own
    };
    const httplib::Headers forwarded {{"X-Forwarded-Proto", "https"}, {"X-Forwarded-Host", "cdn.example.org"}};
    const std::vector<Case> cases = {
        {"untrusted peer's headers are ignored", "", {}, forwarded, ""},
        {"trusted proxy", "", {"127.0.0.1"}, forwarded, "https://cdn.example.org/assets/"},
        {"trusted proxy, bad host kept out", "", {"127.0.0.1"}, {{"X-Forwarded-Proto", "https"}, {"X-Forwarded-Host", "evil<>"}},
            "https://127.0.0.1:"},
        {"public URL wins", "https://stories.example.org/play", {"127.0.0.1"}, forwarded, "https://stories.example.org/play/assets/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server([&](app::AppOptions&, http::HttpOptions& h) {
            h.publicUrl = c.publicUrl;
            h.trustedProxies = c.trusted;
        });
        const std::string token = server.NewGuest("addresses");
        ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", token).status, 200);
        auto assets = server.Call("GET", server.Base() + "chapters/current/assets", token, "", "application/json", c.headers);
        ASSERT_EQ(assets.status, 200) << assets.raw;
        const std::string expected = c.expected.empty() ? "http://127.0.0.1:" + std::to_string(server.Port()) + "/assets/" : c.expected;
        std::vector<std::string> urls;
        std::function<void(const json&)> collect = [&](const json& j) {
            if (j.is_object() && j.contains("url") && j["url"].is_string())
                urls.push_back(j["url"]);
            if (j.is_structured())
                for (const auto& item : j)
                    collect(item);
        };
        collect(assets.body["payload"]);
        ASSERT_FALSE(urls.empty()) << assets.raw;
        for (const auto& url : urls)
            EXPECT_EQ(url.rfind(expected, 0), 0u) << url;
    }
}

// Captures the server's log for one test.
class LogCapture {
public:
    LogCapture() { app::Logger::Instance().SetStream(&out_); }
    ~LogCapture() { app::Logger::Instance().SetStream(nullptr); }
    std::string Text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

TEST(OperationsLogTest, RequestLogNamesRoutesAndAvatarsButNeverASecret)
{
    for (bool json : {false, true}) {
        SCOPED_TRACE(json ? "json lines" : "text");
        LogCapture capture;
        app::Logger::Instance().Configure(app::Logger::Level::Info, json);
        std::string signInToken, guestToken;
        int avatar = 0;
        {
            TestServer server;
            auto guest = server.Call("POST", server.Base() + "auth/guest?adId=1&udid=log-1&device_id=a&gameCenterId=");
            guestToken = guest.body["payload"]["token"];
            avatar = guest.body["session"]["avatar"]["id"];
            auto up = server.Call("POST", server.Base() + "auth/basic", guestToken,
                R"({"email":"lee@example.org","password":"Tr0ub4dor&3-horse","username":"Lee"})");
            ASSERT_EQ(up.status, 200) << up.raw;
            auto in = server.Call(
                "PUT", server.Base() + "auth/basic?force=0", "", R"({"email":"lee@example.org","password":"Tr0ub4dor&3-horse"})");
            ASSERT_EQ(in.status, 200) << in.raw;
            signInToken = in.body["payload"]["token"];
            EXPECT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", signInToken).status, 200);
        }
        app::Logger::Instance().Configure(app::Logger::Level::Info, false);
        const std::string log = capture.Text();
        for (const std::string& secret : {std::string("Tr0ub4dor"), guestToken, signInToken, std::string("lee@example.org")})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
        int lines = 0;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) {
            if (line.find("request") == std::string::npos)
                continue;
            ++lines;
            if (json) {
                auto j = json::parse(line, nullptr, false);
                ASSERT_TRUE(j.is_object()) << line;
                EXPECT_TRUE(j.contains("time") && j.contains("duration_ms") && j["status"].is_number()) << line;
            }
        }
        EXPECT_EQ(lines, 4) << log;
        const std::string route = json ? R"("route":"/{language}/game/{domain}/chapters/{id}/start")"
                                       : "route=/{language}/game/{domain}/chapters/{id}/start status=200";
        EXPECT_NE(log.find(route), std::string::npos) << log;
        EXPECT_NE(log.find(json ? "\"avatar\":" + std::to_string(avatar) : "avatar=" + std::to_string(avatar)), std::string::npos) << log;
    }
}

TEST(OperationsHealthTest, HealthAndMetricsTellWhatTheServerDid)
{
    TestServer server;
    auto health = server.Call("GET", "/health");
    ASSERT_EQ(health.status, 200);
    EXPECT_EQ(health.body["status"], "ok");
    EXPECT_EQ(health.body["database"], "ok");
    EXPECT_EQ(health.body["story"], "The Lantern Coast");
    EXPECT_EQ(health.body["version"], QUILLORA_SERVER_VERSION);

    const std::string token = server.NewGuest("metrics");
    ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", token).status, 200);
    ASSERT_EQ(Answer(server, token).status, 200);
    ASSERT_EQ(Answer(server, token).status, 200);
    server.Call("GET", "/no/such/place");
    auto metrics = server.Call("GET", "/metrics");
    ASSERT_EQ(metrics.status, 200);
    EXPECT_EQ(metrics.contentType.rfind("text/plain; version=0.0.4", 0), 0u);
    const std::string& m = metrics.raw;
    for (const std::string& line : {std::string("quillora_answers_total 2\n"),
             std::string(
                 R"(quillora_http_requests_total{route="/{language}/game/{domain}/chapters/current/answer",method="PUT",status="200"} 2)"),
             std::string(
                 R"(quillora_http_request_duration_seconds_bucket{route="/{language}/game/{domain}/chapters/current/answer",le="+Inf"} 2)"),
             std::string(R"x(quillora_http_requests_total{route="(unmatched)",method="GET",status="404"} 1)x"),
             std::string("quillora_sign_ins_total{kind=\"guest\"} 1\n"), std::string("quillora_active_players 1\n"),
             std::string("# TYPE quillora_http_request_duration_seconds histogram\n"), std::string("quillora_database_seconds_total ")})
        EXPECT_NE(m.find(line), std::string::npos) << line << " missing from\n" << m;

    // With a separate metrics address they are not on the public port.
    TestServer hidden([](app::AppOptions&, http::HttpOptions& h) { h.opsRoutes = false; });
    EXPECT_EQ(hidden.Call("GET", "/metrics").status, 404);
}

// The copy opens and holds every answer acknowledged before the backup began,
// while another thread keeps answering.
TEST(OperationsBackupTest, OnlineCopyHoldsEveryAcknowledgedAnswer)
{
    if (PgTestDatabase::Selected())
        GTEST_SKIP() << "the backup command copies SQLite databases";
    TestServer server;
    const std::string token = server.NewGuest("backup");
    ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", token).status, 200);
    // After each acknowledged answer: the step the database then holds.
    std::vector<std::int64_t> steps;
    std::mutex mutex;
    std::atomic<int> acked {0};
    std::atomic<bool> finished {false};
    auto stepNow = [&] {
        auto s = server.App().Database().Lock();
        auto q = s.Prepare("SELECT step FROM progress WHERE chapter_id = 1");
        return q.Step() ? q.Int(0) : -1;
    };
    std::thread player([&] {
        httplib::Client c("127.0.0.1", server.Port());
        for (int i = 0; i < 25; ++i) {
            auto r = c.Put((server.Base() + ANSWER).c_str(), {{"Authorization", "Bearer " + token}}, TYPED, "application/json");
            if (!r || r->status != 200)
                break;
            {
                std::lock_guard<std::mutex> lock(mutex);
                steps.push_back(stepNow());
                ++acked;
            }
            // The answer that ends the chapter is acknowledged too; a slow copy may hold it.
            if (r->body.find("\"state\":\"completed\"") != std::string::npos)
                break;
        }
        finished = true;
    });
    while (acked < 5 && !finished)
        std::this_thread::yield();
    if (acked < 5) {
        player.join();
        FAIL() << "the player stopped answering before the copy";
    }
    int before = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        before = acked;
    }
    const std::string copy = (server.Dir() / "copy.db").string();
    std::string error;
    ASSERT_TRUE(db::Backup::Copy(server.DatabasePath(), copy, error)) << error;
    player.join();
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::others_all, fs::perms::none);

    auto db = db::Connection::Open(copy, db::Connection::Options {1}, error);
    ASSERT_TRUE(db) << error;
    auto s = db->Lock();
    auto check = s.Prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
    auto q = s.Prepare("SELECT step FROM progress WHERE chapter_id = 1");
    ASSERT_TRUE(q.Step());
    const std::int64_t copied = q.Int(0);
    // The copy's step is one reached by an answer at or after the last one acknowledged before the copy.
    bool found = false;
    for (size_t i = static_cast<size_t>(before - 1); i < steps.size(); ++i)
        found = found || steps[i] == copied;
    EXPECT_TRUE(found) << "copied step " << copied << ", " << before << " answers acknowledged before the backup";
}

} // namespace
} // namespace quillora::server::testing::operations_test
