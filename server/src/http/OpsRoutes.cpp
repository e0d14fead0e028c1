/*
 * Makes the handlers that report the server's condition, one as a JSON health check and one as
 * metrics text. Both capture the application by reference, so it must outlive the server they are
 * registered on.
 */
#include "http/OpsRoutes.h"

#include <nlohmann/json.hpp>

namespace quillora::server::http {

OpsRoutes::Handler OpsRoutes::Health(app::ServerApp& app)
{
    return [&app](const httplib::Request&, httplib::Response& res) {
        bool database = false;
        {
            // The inner block ends the database session before the answer is built.
            auto s = app.Database().Lock();
            auto q = s.Prepare("SELECT 1");
            database = q.Step() && q.Int(0) == 1;
        }
        // An empty story also yields 503, even when the database answers.
        const bool story = !app.Story().chapters.empty();
        const bool ok = database && story;
        nlohmann::json body {{"status", ok ? "ok" : "unavailable"}, {"version", QUILLORA_SERVER_VERSION},
            {"story", app.Story().title.Get("en-US")}, {"chapters", app.Story().chapters.size()},
            {"database", database ? "ok" : "unreachable"}};
        res.status = ok ? 200 : 503;
        res.set_header("Cache-Control", "no-store");
        res.set_content(body.dump(), "application/json; charset=utf-8");
    };
}

OpsRoutes::Handler OpsRoutes::Metrics(app::ServerApp& app)
{
    return [&app](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        // Statement timings come from the database and are passed in for rendering.
        res.set_content(app.Meters().Render(app.Database().StatementSeconds()), "text/plain; version=0.0.4; charset=utf-8");
    };
}

} // namespace quillora::server::http
