/*
 * Turns a request's token into a user and avatar, or fills the reply with an error and the logout
 * flag and returns nothing. A caller must return that reply as it stands when no player comes
 * back.
 */
#include "game/SessionGuard.h"

#include "game/AccountStore.h"
#include "game/EnergyRules.h"

namespace quillora::server::game {

std::optional<Player> SessionGuard::Authenticate(app::ServerApp& app, db::Connection::Session& s, const RequestInfo& req, Reply& reply)
{
    auto fail = [&]() -> std::optional<Player> {
        // 400 rather than 401: the client drops 401 answers silently, while
        // this one reaches it and signs the player out.
        reply.status = 400;
        reply.logout = true;
        reply.errors.push_back(app.Messages().Get("SESSION_EXPIRED", req.language));
        return std::nullopt;
    };
    if (req.token.empty())
        return fail();
    auto user = AccountStore::UserByToken(s, req.token, app.Clock().Now());
    if (!user)
        return fail();
    auto avatar = AccountStore::AvatarOfUser(s, user->id);
    if (!avatar)
        return fail();
    // The avatar is written only when Refill reports true; the reply and the Player then both
    // carry the refilled copy.
    if (EnergyRules(app.Config().Rules()).Refill(*avatar, app.Clock().Now()))
        AccountStore::SaveAvatar(s, *avatar);
    reply.avatar = *avatar;
    return Player {*user, *avatar};
}

} // namespace quillora::server::game
