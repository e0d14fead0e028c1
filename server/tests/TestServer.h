#pragma once

#include <filesystem>
#include <functional>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/ServerApp.h"
#include "http/ApiServer.h"

namespace quillora::server::testing {

// A real server on 127.0.0.1 with an ephemeral port, a fresh database in a
// temporary folder and the demo story; stopped and restarted at will on
// the same database.
class TestServer {
public:
    // `tweak` adjusts the HTTP options (caps, time-outs) before the server starts.
    explicit TestServer(std::function<void(http::HttpOptions&)> tweak = {});
    ~TestServer();

    void Start();
    void Stop();
    int Port() const { return port_; }
    std::string Base(const std::string& language = "en-US") const { return "/" + language + "/game/quillora/"; }
    const std::filesystem::path& Dir() const { return dir_; }
    std::string DatabasePath() const { return (dir_ / "test.db").string(); }
    app::ServerApp& App() { return *app_; }
    size_t OpenConnections() const { return http_->OpenConnections(); }

    struct Result {
        int status = 0;
        nlohmann::json body;
        std::string raw;
        std::string contentType;
    };
    Result Call(const std::string& method, const std::string& path, const std::string& token = "",
                const std::string& body = "", const std::string& contentType = "application/json; charset=UTF-8",
                const httplib::Headers& extraHeaders = {});

    // Signs in a new guest; returns its token.
    std::string NewGuest(const std::string& udid);
    // Runs one SQL statement against the database (tests set up odd states this way).
    void Sql(const std::string& sql);

private:
    std::function<void(http::HttpOptions&)> tweak_;
    std::filesystem::path dir_;
    std::unique_ptr<app::ServerApp> app_;
    std::unique_ptr<http::ApiServer> http_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = -1;
};

} // namespace quillora::server::testing
