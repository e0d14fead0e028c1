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
    // A request's write transaction and the player it serves; `player` is
    // empty (and the reply says why) when the session is over.
    struct Guarded {
        db::Connection::Session s;
        std::optional<Player> player;
    };

    // The prologue of every signed-in call: leases a connection, begins the
    // transaction and authenticates, e.g.
    //   auto [s, player] = SessionGuard::Begin(app_, req, reply);
    //   if (!player) return reply;
    static Guarded Begin(app::ServerApp& app, const RequestInfo& req, Reply& reply);
    // The same for calls that only read: no transaction (a refill is saved on its own).
    static Guarded Read(app::ServerApp& app, const RequestInfo& req, Reply& reply);
    static std::optional<Player> Authenticate(app::ServerApp& app, db::Connection::Session& s, const RequestInfo& req, Reply& reply);
    // The player as Authenticate would find them, refill included, without
    // writing anything: for work prepared before the write transaction.
    static std::optional<Player> Peek(app::ServerApp& app, db::Connection::Session& s, const RequestInfo& req);
};

} // namespace quillora::server::game
