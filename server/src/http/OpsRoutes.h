#pragma once

#include <httplib.h>

#include "app/ServerApp.h"

namespace quillora::server::http {

// GET /health (200 when the story is loaded and the database answers, else
// 503) and GET /metrics (Prometheus text format), on the main server or on a
// separate one bound to an operator-only address.
class OpsRoutes {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    static Handler Health(app::ServerApp& app);
    static Handler Metrics(app::ServerApp& app);

    // On the game's router or on a plain server of the operator's address.
    template <class Server> static void Register(Server& server, app::ServerApp& app)
    {
        server.Get("/health", Health(app));
        server.Get("/metrics", Metrics(app));
    }
};

} // namespace quillora::server::http
