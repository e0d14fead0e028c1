#pragma once

#include <functional>
#include <httplib.h>

#include "app/ServerApp.h"
#include "game/Reply.h"
#include "http/Router.h"

namespace quillora::server::http {

using RequestInfoOf = std::function<game::RequestInfo(const httplib::Request&)>;
using SendReply = std::function<void(httplib::Response&, game::Reply)>;

// The free-energy rewards and the promotion of the maker's other game: calendar, packs,
// coins chest, video grants, install reward and the promotion records.
void RegisterRewardRoutes(Router& server, app::ServerApp& app, RequestInfoOf info, SendReply send);

} // namespace quillora::server::http
