#pragma once

#include <httplib.h>

#include "app/ServerApp.h"

namespace quillora::server::http {

// GET /health (200 when the story is loaded and the database answers, else
// 503) and GET /metrics (Prometheus text format), on the main server or on a
// separate one bound to an operator-only address.
class OpsRoutes {
public:
    static void Register(httplib::Server& server, app::ServerApp& app);
};

} // namespace quillora::server::http
