/*
 * Times each request and, once its answer is settled, counts it in the metrics and logs it. Two
 * hooks on the router share a thread-local record: the first starts the clock and clears the
 * avatar, the second reads both. NoteAvatar has to be called between them, on the thread that is
 * dispatching the request.
 */
#include "http/RequestObserver.h"

#include <chrono>

#include "app/Logger.h"
#include "http/RoutePattern.h"

namespace quillora::server::http {

namespace {
// httplib runs routing, the handler and the logger of one request on one thread.
struct Current {
    std::chrono::steady_clock::time_point start;
    std::int64_t avatar = 0;
};
thread_local Current t_current;

} // namespace

void RequestObserver::NoteAvatar(std::int64_t avatarId)
{
    t_current.avatar = avatarId;
}

void RequestObserver::Attach(Router& server, app::ServerApp& app)
{
    server.set_pre_routing_handler([](const httplib::Request&) {
        t_current.start = std::chrono::steady_clock::now();
        // A thread serves many requests and not each one notes an avatar, so a value left here
        // would credit the next request to the previous player.
        t_current.avatar = 0;
    });
    server.set_logger([&app](const httplib::Request& req, const httplib::Response& res) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t_current.start).count();
        // Paths no route knows are counted together: strangers' guesses must
        // not grow the metrics.
        const std::string route = res.status == 404 ? "(unmatched)" : RoutePattern::Of(req.path);
        const std::int64_t avatar = t_current.avatar;
        t_current.avatar = 0;
        app.Meters().Request(route, req.method, res.status, seconds, avatar);
        if (res.status == 200) {
            // The method tells the two uses of /auth/basic apart: PUT counts as an email sign-in,
            // POST as a signup. A 200 with no avatar noted counts as neither.
            if (req.method == "PUT" && route.ends_with("/chapters/current/answer"))
                app.Meters().Answer();
            else if (req.method == "POST" && route.ends_with("/auth/guest"))
                app.Meters().SignIn("guest");
            else if (avatar && req.method == "PUT" && route.ends_with("/auth/basic"))
                app.Meters().SignIn("email");
            else if (avatar && req.method == "POST" && route.ends_with("/auth/basic"))
                app.Meters().SignIn("signup");
        }
        auto& log = app::Logger::Instance();
        const auto level = res.status >= 500 ? app::Logger::Level::Warn : app::Logger::Level::Info;
        if (!log.Enabled(level))
            return;
        app::Logger::Fields fields {{"method", req.method}, {"route", route}, app::Logger::Number("status", res.status),
            app::Logger::Number("duration_ms", seconds * 1000.0)};
        if (avatar)
            fields.push_back(app::Logger::Number("avatar", static_cast<double>(avatar)));
        log.Log(level, "request", fields);
    });
}

} // namespace quillora::server::http
