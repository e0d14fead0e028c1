#pragma once

#include <functional>
#include <httplib.h>

#include "app/ServerApp.h"
#include "game/AccountService.h"
#include "game/Reply.h"
#include "http/Router.h"

namespace quillora::server::http {

// The account addresses beyond e-mail sign-up and sign-in: password recovery by mailed code,
// social sign-in and linking, the in-game name, deleting a player's data, and shared pictures
// (uploaded under the API, served under /shared/). The services live as long as the routes.
struct AccountRouteHelpers {
    std::function<game::RequestInfo(const httplib::Request&)> info;
    std::function<void(httplib::Response&, game::Reply)> send;
};

class AccountRoutes {
public:
    static void Register(Router& server, app::ServerApp& app, game::AccountService& accounts, AccountRouteHelpers helpers);
    // A shared picture is the one body larger than the common cap: the cap of its upload,
    // 0 for every other request (the common cap).
    static size_t BodyLimit(const httplib::Request& req);
};

} // namespace quillora::server::http
