/*
 * Shows and changes the in-game name of the session's own player. Change checks the name before it
 * opens a session, looks for a stored answer under the same idempotency key, and only then
 * charges, writes the name and stores its own answer, all ended by one Commit.
 */
#include "game/UsernameService.h"

#include "util/Strings.h"

#include "game/AccountStore.h"
#include "game/EnergyRules.h"
#include "game/ReplayStore.h"
#include "game/SessionGuard.h"
#include "game/UsernameRules.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {
using util::Trim;
} // namespace

void UsernameService::Refuse(Reply& reply, const RequestInfo& req, const char* key, int status) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

Reply UsernameService::Get(const RequestInfo& req, std::int64_t avatarId)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    // The id in the address has to be the session's own avatar; any other id is answered as not
    // found, whether or not such an avatar exists.
    if (player->avatar.id != avatarId) {
        Refuse(reply, req, "NOT_FOUND", 404);
        return reply;
    }
    s.Commit();
    reply.payload = json {{"username", player->user.username}, {"price", settings_.usernamePrice}};
    return reply;
}

Reply UsernameService::Change(const RequestInfo& req, std::int64_t avatarId, const std::string& rawName)
{
    Reply reply;
    // Trimmed first, so blanks around the name do not count toward MAX_USERNAME and a name of
    // blanks alone is refused as empty.
    const std::string name = Trim(rawName);
    if (name.empty() || name.size() > MAX_USERNAME || !PrintableName(name)) {
        Refuse(reply, req, "USERNAME_INVALID");
        return reply;
    }
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    if (player->avatar.id != avatarId) {
        Refuse(reply, req, "NOT_FOUND", 404);
        return reply;
    }
    // A retried change whose reply was lost is answered again, not charged again, even after
    // the player renamed once more in between.
    if (auto replay = ReplayStore::Find(s, avatarId, "username", req.idempotencyKey)) {
        s.Commit();
        return *replay;
    }
    // Pay works on this copy, which is written back only once the payment has succeeded.
    Avatar avatar = player->avatar;
    // The same name again costs nothing.
    if (name != player->user.username) {
        if (!EnergyRules::Pay(avatar, settings_.usernamePrice)) {
            Refuse(reply, req, "NOT_ENOUGH_ENERGY");
            return reply;
        }
        AccountStore::SaveAvatar(s, avatar);
        s.Prepare("UPDATE users SET username = ? WHERE id = ?").Bind(1, name).Bind(2, player->user.id).Run();
    }
    reply.avatar = avatar;
    reply.payload = json {{"username", name}, {"price", settings_.usernamePrice}};
    // Stored before the commit, so the answer kept for a retry and the change itself are committed
    // together.
    ReplayStore::Save(s, avatarId, "username", req.idempotencyKey, reply, app_.Clock().Now());
    if (!s.Commit()) {
        // Drops the new name and avatar filled in above, since they were not kept.
        reply = Reply();
        Refuse(reply, req, "SERVER_ERROR", 500);
    }
    return reply;
}

} // namespace quillora::server::game
