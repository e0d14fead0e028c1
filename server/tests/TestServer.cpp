/*
 * Runs a complete server inside the test process and talks to it through an HTTP client. The
 * constructor picks the database, makes a temporary folder and calls Start, which builds the app,
 * binds a port, runs the HTTP server on its own thread and creates the client. Stop takes these
 * down but leaves the folder and the database, so a later Start carries on with the same data. The
 * destructor stops the server and then removes the folder.
 */
#include "TestServer.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>

namespace quillora::server::testing {

namespace {
// A test client still writing when the server answers early and closes (a refused upload)
// must see an error, not die of SIGPIPE.
const bool g_ignoreSigpipe = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();
} // namespace

// Wraps the HTTP-only callback in a Tune that ignores the app options, so that one constructor
// does the real work. An empty function is accepted and changes nothing.
TestServer::TestServer(std::function<void(http::HttpOptions&)> tweak)
    : TestServer(Tune([tweak = std::move(tweak)](app::AppOptions&, http::HttpOptions& o) {
          if (tweak)
              tweak(o);
      }))
{
}

TestServer::TestServer(std::string contentDir, bool devRoutes) : TestServer(Tune(), std::move(contentDir), devRoutes)
{
}

TestServer::TestServer(Tune tune, std::string contentDir, bool devRoutes)
    : contentDir_(std::move(contentDir)), devRoutes_(devRoutes), tune_(std::move(tune))
{
    // Has to come before Start, because DatabasePath asks pg_ for the address.
    if (PgTestDatabase::Selected()) {
        pg_ = std::make_unique<PgTestDatabase>();
        EXPECT_FALSE(pg_->Address().empty()) << pg_->Error();
    }
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("quillora-server-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    Start();
}

TestServer::~TestServer()
{
    // The server must be down before its folder goes, since the outbox and the SQLite file live
    // there. The error code keeps a failed removal from throwing out of the destructor.
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TestServer::Start()
{
    app::AppOptions options;
    options.contentDir = contentDir_;
    options.databasePath = DatabasePath();
    options.databasePool = 4;
    options.hashCost = security::PasswordHasher::Minimal();
    options.accounts.mail.outboxDir = (dir_ / "outbox").string();
    // Looked up on each start: a test that writes identity.pub into Dir() has to restart the
    // server before the key is used.
    if (std::filesystem::exists(dir_ / "identity.pub"))
        options.accounts.identityPublicKeyFile = (dir_ / "identity.pub").string();
    http::HttpOptions httpOptions;
    // Port 0 lets the system choose a free port, so Port() may differ after a restart.
    httpOptions.port = 0;
    httpOptions.testClock = true;
    httpOptions.devRoutes = devRoutes_;
    httpOptions.threads = 4;
    // Runs last so that it can override the defaults above.
    if (tune_)
        tune_(options, httpOptions);
    std::string error;
    app_ = app::ServerApp::Create(options, error);
    ASSERT_TRUE(app_) << error;
    http_ = std::make_unique<http::ApiServer>(*app_, httpOptions);
    // Binding happens before the thread starts, so the port is known when the client is created.
    port_ = http_->Bind();
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { http_->Run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_keep_alive(true);
    client_->set_read_timeout(10, 0);
}

void TestServer::Stop()
{
    // Closing our kept-alive connection first lets the server's workers end at once.
    client_.reset();
    // Run has to return and its thread be joined before http_ is destroyed, and http_ goes before
    // the app it refers to. The checks let Stop be called twice, or after a Start that gave up
    // halfway.
    if (http_)
        http_->Stop();
    if (thread_.joinable())
        thread_.join();
    client_.reset();
    http_.reset();
    app_.reset();
}

TestServer::Result TestServer::Call(const std::string& method, const std::string& path, const std::string& token, const std::string& body,
    const std::string& contentType, const httplib::Headers& extraHeaders)
{
    httplib::Headers headers = extraHeaders;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    // Begins as a failure, so an unsupported method ends like a broken connection: a Result with
    // status 0.
    httplib::Result r(nullptr, httplib::Error::Unknown);
    if (method == "GET")
        r = client_->Get(path.c_str(), headers);
    else if (method == "POST")
        r = client_->Post(path.c_str(), headers, body, contentType.c_str());
    else if (method == "PUT")
        r = client_->Put(path.c_str(), headers, body, contentType.c_str());
    else if (method == "DELETE")
        r = client_->Delete(path.c_str(), headers);
    Result out;
    if (!r)
        return out;
    out.status = r->status;
    out.raw = r->body;
    out.contentType = r->get_header_value("Content-Type");
    // Parsing does not throw. A reply that is not JSON, such as an image, leaves a discarded value
    // in body, and raw still has the bytes.
    out.body = nlohmann::json::parse(r->body, nullptr, false);
    return out;
}

std::string TestServer::Base(const std::string& language) const
{
    std::string base = "/";
    base += language;
    base += "/game/quillora/";
    return base;
}

std::string TestServer::NewGuest(const std::string& udid)
{
    auto r = Call(
        "POST", Base() + "auth/guest?adId=12345678&udid=" + udid + "&device_id=&gameCenterId=&api=unity&version=1&api_platform=android");
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["payload"]["token"].get<std::string>();
}

void TestServer::Sql(const std::string& sql)
{
    auto s = app_->Database().Lock();
    ASSERT_TRUE(s.Exec(sql)) << s.LastError();
}

} // namespace quillora::server::testing
