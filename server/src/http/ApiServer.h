#pragma once

#include <httplib.h>
#include <memory>
#include <string>

#include "app/ServerApp.h"
#include "game/AccountService.h"
#include "game/ChapterService.h"
#include "game/ReportIntake.h"
#include "http/EventServer.h"
#include "http/Router.h"
#include "util/Cores.h"

namespace quillora::server::http {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free port
    bool testClock = false; // exposes POST /__test/clock
    bool devRoutes = false; // exposes PUT chapters/{id}/from (start anywhere, for writers)
    int threads = util::DefaultRequestThreads();
    size_t maxBodyBytes = 64 * 1024;
    std::string publicUrl; // wins for asset addresses when set
    std::vector<std::string> trustedProxies; // peers whose X-Forwarded-Proto/Host count
    bool opsRoutes = true; // /health and /metrics on this server
    // Connection handling (caps, time-outs); host, port, workers and body cap come from above.
    EventServerOptions front;
};

// The HTTP face of the game: every address under /{language}/game/{domain}/,
// the pictures and sounds under /assets/, and the test clock when enabled.
class ApiServer {
public:
    ApiServer(app::ServerApp& app, HttpOptions options);
    ~ApiServer();

    // Binds the socket; returns the port, or -1 and BindError() says why.
    int Bind();
    const std::string& BindError() const { return bindError_; }
    // Serves until Stop(); returns false when serving failed.
    bool Run();
    void Stop();
    int Port() const { return port_; }
    size_t OpenConnections() const { return front_->OpenConnections(); }
    // Runs one parsed request through the routes without a socket (fuzzing, tools).
    void Handle(httplib::Request& req, httplib::Response& res) const { router_.Dispatch(req, res); }
    // The body cap the connection front applies to `req` (0: the general cap).
    static size_t BodyLimit(const httplib::Request& req);

private:
    void Routes();
    game::RequestInfo Info(const httplib::Request& req) const;
    // Scheme and host of asset addresses: the public URL, else the request's own.
    std::string BaseUrl(const httplib::Request& req) const;
    void Send(httplib::Response& res, game::Reply reply) const;

    app::ServerApp& app_;
    HttpOptions options_;
    Router router_;
    std::unique_ptr<EventServer> front_;
    std::string bindError_;
    game::ChapterService chapters_;
    game::AccountService accounts_;
    game::ReportIntake reports_;
    int port_ = -1;
};

} // namespace quillora::server::http
