#pragma once

#include <functional>
#include <httplib.h>
#include <memory>

#include "app/ServerApp.h"
#include "game/Reply.h"
#include "http/Router.h"

namespace quillora::server::http {

// What the support routes borrow from the API server: how a request is read and how a
// reply is sent in the common envelope.
struct SupportRouteHooks {
    std::function<game::RequestInfo(const httplib::Request&)> info;
    std::function<void(httplib::Response&, game::Reply)> send;
};

// Adds the support, memories and settings addresses under /{language}/game/{domain}/:
// GET contact/all/faq, POST contact, GET collections, GET avatars/{id}/username and
// DELETE avatars/current/cache. False (with the reason) when their content is broken.
bool RegisterSupportRoutes(Router& server, app::ServerApp& app, SupportRouteHooks hooks, std::string& error);

} // namespace quillora::server::http
