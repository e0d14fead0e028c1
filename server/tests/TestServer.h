#pragma once

#include <filesystem>
#include <functional>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "PgTestDatabase.h"
#include "app/ServerApp.h"
#include "http/ApiServer.h"

namespace quillora::server::testing {

// A real server on 127.0.0.1 with an ephemeral port, a fresh database in a
// temporary folder and the demo story; stopped and restarted at will on
// the same database. With QUILLORA_TEST_BACKEND=postgresql the database is a
// fresh one in the throw-away PostgreSQL cluster instead.
class TestServer {
public:
    using Tune = std::function<void(app::AppOptions&, http::HttpOptions&)>;
    // `contentDir` defaults to the demo story; `devRoutes` turns on the writers' start-anywhere route.
    explicit TestServer(std::string contentDir = QUILLORA_SERVER_CONTENT_DIR, bool devRoutes = false);
    // `tune` adjusts the options before every start.
    explicit TestServer(Tune tune, std::string contentDir = QUILLORA_SERVER_CONTENT_DIR, bool devRoutes = false);
    // `tweak` adjusts the HTTP options (caps, time-outs) before the server starts.
    explicit TestServer(std::function<void(http::HttpOptions&)> tweak);
    ~TestServer();

    void Start();
    void Stop();
    int Port() const { return port_; }
    std::string Base(const std::string& language = "en-US") const;
    const std::filesystem::path& Dir() const { return dir_; }
    // The SQLite file, or the postgresql:// address.
    std::string DatabasePath() const { return pg_ ? pg_->Address() : (dir_ / "test.db").string(); }
    app::ServerApp& App() { return *app_; }
    size_t OpenConnections() const { return http_->OpenConnections(); }

    struct Result {
        int status = 0;
        nlohmann::json body;
        std::string raw;
        std::string contentType;
    };
    Result Call(const std::string& method, const std::string& path, const std::string& token = "", const std::string& body = "",
        const std::string& contentType = "application/json; charset=UTF-8", const httplib::Headers& extraHeaders = {});

    // Signs in a new guest; returns its token.
    std::string NewGuest(const std::string& udid);
    // Runs one SQL statement against the database (tests set up odd states this way).
    void Sql(const std::string& sql);

private:
    std::filesystem::path dir_;
    std::string contentDir_;
    bool devRoutes_ = false;
    Tune tune_;
    std::unique_ptr<PgTestDatabase> pg_;
    std::unique_ptr<app::ServerApp> app_;
    std::unique_ptr<http::ApiServer> http_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = -1;
};

// The query every game address carries.
inline const std::string Q = "?api=unity&version=1.0&api_platform=android";
// A typed answer to the demo's first input step.
inline const std::string TYPED = R"({"inputs": {"1": "Pebble"}})";

} // namespace quillora::server::testing
