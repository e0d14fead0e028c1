/*
 * Turns a bearer token into a player with today's energy refill applied. Begin and Read both lease
 * a connection and pass it to Authenticate, which fills the reply either with the avatar or with
 * the end of the session. Begin opens the transaction first, so a refill saved there lasts only if
 * the caller commits.
 */
#include "game/SessionGuard.h"

#include "game/AccountStore.h"
#include "game/EnergyRules.h"

namespace quillora::server::game {

namespace {
// The player behind the token with today's refill applied; `refilled` tells
// whether the stored avatar is behind.
std::optional<Player> Find(app::ServerApp& app, db::Connection::Session& s, const RequestInfo& req, bool& refilled)
{
    refilled = false;
    if (req.token.empty())
        return std::nullopt;
    auto user = AccountStore::UserByToken(s, req.token, app.Clock().Now());
    if (!user)
        return std::nullopt;
    auto avatar = AccountStore::AvatarOfUser(s, user->id);
    if (!avatar)
        return std::nullopt;
    // Changes only the copy in memory; `refilled` lets Authenticate store it and Peek leave the
    // table alone.
    refilled = EnergyRules(app.Config().Rules()).Refill(*avatar, app.Clock().Now());
    return Player {std::move(*user), *avatar};
}
} // namespace

SessionGuard::Guarded SessionGuard::Begin(app::ServerApp& app, const RequestInfo& req, Reply& reply)
{
    Guarded g {app.Database().Lock(), std::nullopt};
    // Must precede Authenticate, so that a saved refill belongs to the caller's transaction.
    g.s.Begin();
    g.player = Authenticate(app, g.s, req, reply);
    return g;
}

SessionGuard::Guarded SessionGuard::Read(app::ServerApp& app, const RequestInfo& req, Reply& reply)
{
    Guarded g {app.Database().Lock(), std::nullopt};
    g.player = Authenticate(app, g.s, req, reply);
    return g;
}

std::optional<Player> SessionGuard::Authenticate(app::ServerApp& app, db::Connection::Session& s, const RequestInfo& req, Reply& reply)
{
    bool refilled = false;
    auto player = Find(app, s, req, refilled);
    if (!player) {
        // 400 rather than 401: the client drops 401 answers silently, while
        // this one reaches it and signs the player out.
        reply.status = 400;
        reply.logout = true;
        reply.errors.push_back(app.Messages().Get("SESSION_EXPIRED", req.language));
        return std::nullopt;
    }
    if (refilled)
        AccountStore::SaveAvatar(s, player->avatar);
    // This is a copy: a caller that changes the avatar later has to set it again.
    reply.avatar = player->avatar;
    return player;
}

std::optional<Player> SessionGuard::Peek(app::ServerApp& app, db::Connection::Session& s, const RequestInfo& req)
{
    bool refilled = false;
    return Find(app, s, req, refilled);
}

} // namespace quillora::server::game
