#pragma once

#include <functional>
#include <httplib.h>

#include "app/ServerApp.h"
#include "game/AccountService.h"
#include "game/Reply.h"

namespace quillora::server::http {

struct HttpOptions;

// The account addresses beyond e-mail sign-up and sign-in: password recovery by mailed code,
// social sign-in and linking, the in-game name, deleting a player's data, and shared pictures
// (uploaded under the API, served under /shared/). The services live as long as the routes.
struct AccountRouteHelpers {
    std::function<game::RequestInfo(const httplib::Request&)> info;
    std::function<void(httplib::Response&, game::Reply)> send;
};

void RegisterAccountRoutes(httplib::Server& server, app::ServerApp& app, game::AccountService& accounts,
                           const HttpOptions& options, AccountRouteHelpers helpers);

} // namespace quillora::server::http
