#pragma once

#include <optional>

#include "app/ServerApp.h"
#include "game/Records.h"
#include "game/Reply.h"

namespace quillora::server::game {

struct Player {
    User user;
    Avatar avatar;
};

// Finds the player behind a bearer token and brings their daily energy up
// to date. On failure the reply tells the client its session is over.
class SessionGuard {
public:
    static std::optional<Player> Authenticate(app::ServerApp& app, db::Connection::Session& s, const RequestInfo& req, Reply& reply);
};

} // namespace quillora::server::game
