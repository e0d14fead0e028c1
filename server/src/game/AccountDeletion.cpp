/*
 * Deletes a player's rows table by table in one transaction, first those keyed by the avatar, then
 * those keyed by the user. SessionGuard::Begin opens the transaction and finds the player; without
 * a player its reply goes back as it is. The allGames flag and the guest state decide how much of
 * the account goes.
 */
#include "game/AccountDeletion.h"

#include "game/AccountStore.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

Reply AccountDeletion::Delete(const RequestInfo& req, bool allGames)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    const std::int64_t avatarId = player->avatar.id;
    const std::int64_t userId = player->user.id;
    // Table names come from the fixed lists above, never from the request.
    for (const char* table : AVATAR_TABLES)
        s.Prepare(std::string("DELETE FROM ") + table + " WHERE avatar_id = ?").Bind(1, avatarId).Run();
    s.Prepare("DELETE FROM avatars WHERE id = ?").Bind(1, avatarId).Run();
    for (const char* table : USER_TABLES) {
        // A registered player who leaves only this game loses just the tokens here: every session
        // ends, but the account and its other rows stay.
        if (!allGames && !player->user.guest && std::string(table) != "tokens")
            continue;
        s.Prepare(std::string("DELETE FROM ") + table + " WHERE user_id = ?").Bind(1, userId).Run();
    }
    if (allGames || player->user.guest)
        s.Prepare("DELETE FROM users WHERE id = ?").Bind(1, userId).Run();
    if (!s.Commit()) {
        // Start from an empty reply, so that a failed deletion carries nothing but the error.
        reply = Reply();
        reply.status = 500;
        reply.errors.push_back(app_.Messages().Get("SERVER_ERROR", req.language));
        return reply;
    }
    // Nothing of the avatar is left to show in a session block.
    reply.avatar.reset();
    reply.payload = nlohmann::json {{"message", ""}, {"token", ""}, {"user", nullptr}, {"code", ""}};
    return reply;
}

} // namespace quillora::server::game
