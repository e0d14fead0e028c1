/*
 * Connects the support service to the router, with every handler passing through one wrapper that
 * reads the request info, checks the domain and sends the reply. The service loads before any
 * route is added, so a failed load leaves the router as it was. The handlers share ownership of
 * the service and keep it alive after this function returns, but they hold app by reference, so
 * app must outlive them.
 */
#include "http/SupportRoutes.h"
#include "http/GameRoute.h"

#include <charconv>
#include <iostream>

#include "game/SupportService.h"
#include "http/Envelope.h"

namespace quillora::server::http {

bool RegisterSupportRoutes(Router& server, app::ServerApp& app, SupportRouteHooks hooks, std::string& error)
{
    auto service = std::make_shared<game::SupportService>(app);
    if (!service->Load(error))
        return false;
    const std::string domain = app.Domain();
    // Checks the domain, then hands the request to `handler`.
    auto api = [&app, hooks, domain](auto handler) {
        return [&app, hooks, domain, handler](const httplib::Request& req, httplib::Response& res) {
            // Read before the domain check because the 404 text needs the request's language.
            game::RequestInfo info = hooks.info(req);
            // Entry 0 is the whole match, so the domain is the second capture group.
            if (req.matches.size() < 3 || req.matches[2].str() != domain) {
                res.status = 404;
                res.set_content(Envelope::Error(app.Messages().Get("NOT_FOUND", info.language)), JSON_TYPE);
                return;
            }
            hooks.send(res, handler(req, info));
        };
    };

    server.Get(
        Route("contact/all/faq"), api([service](const httplib::Request&, const game::RequestInfo& info) { return service->Faq(info); }));
    server.Post(Route("contact"), api([service, &app](const httplib::Request& req, const game::RequestInfo& info) {
        // With exceptions turned off, bad JSON comes back as a discarded value instead of
        // throwing.
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            game::Reply r;
            r.status = 400;
            r.errors.push_back(app.Messages().Get("CONTACT_INVALID", info.language));
            return r;
        }
        return service->Contact(info, body);
    }));
    server.Get(
        Route("collections"), api([service](const httplib::Request&, const game::RequestInfo& info) { return service->Pictures(info); }));
    // The player's name and its price are the account routes'.
    server.Delete(Route("avatars/current/cache"),
        api([service](const httplib::Request&, const game::RequestInfo& info) { return service->ClearCache(info); }));
    return true;
}

} // namespace quillora::server::http
