/*
 * Turns an identity token into a signed-in player, either from the sign-in screen (Login) or
 * inside an existing session (Link). Both have identity_ check the token, look up which user holds
 * the social id, change the rows in one transaction, issue a session token and build the answer
 * through accounts_ after the commit. An empty session token stands for failure and keeps the
 * commit from running.
 */
#include "game/SocialSignIn.h"

#include "game/AccountStore.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {
// Gives the user an identity belongs to under PROVIDER. An empty result is no error: it means
// first use, on which Login creates an account and Link converts the guest.
std::optional<std::int64_t> UserOfIdentity(db::Connection::Session& s, const std::string& socialId)
{
    auto q = s.Prepare("SELECT user_id FROM social_identities WHERE provider = ? AND social_id = ?");
    q.Bind(1, SocialSignIn::PROVIDER).Bind(2, socialId);
    if (q.Step())
        return q.Int(0);
    return std::nullopt;
}

// Writes the row that UserOfIdentity finds at the next sign-in, inside the caller's open
// transaction.
bool AddIdentity(db::Connection::Session& s, const std::string& socialId, std::int64_t userId, std::int64_t now)
{
    return s.Prepare("INSERT INTO social_identities(provider, social_id, user_id, created_at) VALUES (?, ?, ?, ?)")
        .Bind(1, SocialSignIn::PROVIDER)
        .Bind(2, socialId)
        .Bind(3, userId)
        .Bind(4, now)
        .Run();
}
} // namespace

void SocialSignIn::Refuse(Reply& reply, const RequestInfo& req, const char* key, int status) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

// Joins the profile's names and drops the characters PrintableName refuses: "Ann" and "Lee" give
// "Ann_Lee", "Ann" without a last name stays "Ann", and "{Ann}" also becomes "Ann".
std::string SocialSignIn::DisplayName(const SocialProfile& p)
{
    std::string name = p.firstName + (p.lastName.empty() ? "" : "_" + p.lastName);
    std::string clean;
    // Read as unsigned, bytes from 0x80 up stay above 0x20; as signed chars they would be
    // negative, and accented letters would be dropped.
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F && c != '<' && c != '>' && c != '{' && c != '}')
            clean += static_cast<char>(c);
    // The cut comes after the filter, so 30 counts kept bytes; the figure equals MAX_USERNAME.
    return clean.substr(0, 30);
}

Reply SocialSignIn::Login(const RequestInfo& req, const std::string& accessToken)
{
    Reply reply;
    if (!identity_.Enabled()) {
        Refuse(reply, req, "SOCIAL_LOGIN_UNAVAILABLE", 503);
        return reply;
    }
    const std::int64_t now = app_.Clock().Now();
    // Checked before the database is locked, so a refused token costs no lock and leaves no rows.
    auto profile = identity_.Verify(accessToken, now);
    if (!profile) {
        Refuse(reply, req, "SOCIAL_TOKEN_INVALID", 401);
        return reply;
    }
    auto s = app_.Database().Lock();
    s.Begin();
    std::optional<User> user;
    if (auto id = UserOfIdentity(s, profile->socialId)) {
        user = AccountStore::UserById(s, *id);
    } else {
        // A new account of its own: an e-mail account with the same address is not taken
        // over on the network's word alone.
        s.Prepare("INSERT INTO users(guest, username, created_at) VALUES (0, ?, ?)").Bind(1, DisplayName(*profile)).Bind(2, now).Run();
        // Must be read before AddIdentity inserts a row of its own, which could change the last
        // insert id.
        std::int64_t fresh = s.LastInsertId();
        AddIdentity(s, profile->socialId, fresh, now);
        user = AccountStore::UserById(s, fresh);
    }
    if (!user) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    // A user can exist without an avatar, as a fresh one does. It then starts at the story's first
    // chapter, so the chapter list must not be empty.
    auto avatar = AccountStore::AvatarOfUser(s, user->id);
    if (!avatar) {
        AccountStore::CreateAvatar(s, user->id, app_.Config().Rules(), app_.Story().chapters.front().id, now);
        avatar = AccountStore::AvatarOfUser(s, user->id);
    }
    std::string token = avatar ? AccountStore::IssueToken(s, user->id, now) : std::string();
    // The token is tested first, so a missing avatar never reaches Commit.
    if (token.empty() || !s.Commit()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    return accounts_.LoginReply(s, *user, *avatar, token, req);
}

// Four outcomes: the identity is already this player's (only a new token); it belongs to another
// account (the device moves there, but needs `force` if that account has an avatar); it is unused
// and the player is a guest (the guest is converted); it is unused and the player is registered
// (refused).
Reply SocialSignIn::Link(const RequestInfo& req, const std::string& accessToken, bool force)
{
    Reply reply;
    if (!identity_.Enabled()) {
        Refuse(reply, req, "SOCIAL_LOGIN_UNAVAILABLE", 503);
        return reply;
    }
    const std::int64_t now = app_.Clock().Now();
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    auto profile = identity_.Verify(accessToken, now);
    if (!profile) {
        Refuse(reply, req, "SOCIAL_TOKEN_INVALID", 401);
        return reply;
    }
    std::optional<User> user;
    std::optional<Avatar> avatar;
    auto owner = UserOfIdentity(s, profile->socialId);
    if (owner && *owner == player->user.id) {
        user = player->user;
        avatar = player->avatar;
    } else if (owner) {
        avatar = AccountStore::AvatarOfUser(s, *owner);
        if (avatar && !force) {
            reply = Reply();
            reply.code = "AVATAR_ALREADY_ASSOCIATED";
            reply.errors.push_back(app_.Messages().Get("AVATAR_ALREADY_ASSOCIATED", req.language));
            reply.payload = json {{"message", reply.errors.back()}, {"token", ""}, {"user", nullptr}, {"code", reply.code}};
            return reply;
        }
        if (!avatar && player->user.guest) {
            // The account has no avatar in this game yet: it takes the guest's.
            s.Prepare("UPDATE avatars SET user_id = ? WHERE id = ?").Bind(1, *owner).Bind(2, player->avatar.id).Run();
        } else if (!avatar) {
            AccountStore::CreateAvatar(s, *owner, app_.Config().Rules(), app_.Story().chapters.front().id, now);
        }
        // Read again, since either branch above may just have given the owner an avatar.
        avatar = AccountStore::AvatarOfUser(s, *owner);
        user = AccountStore::UserById(s, *owner);
    } else {
        if (!player->user.guest) {
            Refuse(reply, req, "ALREADY_REGISTERED");
            return reply;
        }
        // The guest becomes a real account and keeps its avatar and progress.
        s.Prepare("UPDATE users SET guest = 0, device_key = NULL, username = ? WHERE id = ?")
            .Bind(1, DisplayName(*profile))
            .Bind(2, player->user.id)
            .Run();
        AddIdentity(s, profile->socialId, player->user.id, now);
        // Has to come before IssueToken below, or the new token would be revoked with the old
        // ones.
        AccountStore::RevokeAllTokens(s, player->user.id);
        user = AccountStore::UserById(s, player->user.id);
        avatar = player->avatar;
    }
    std::string token = user && avatar ? AccountStore::IssueToken(s, user->id, now) : std::string();
    if (token.empty() || !s.Commit()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    reply = accounts_.LoginReply(s, *user, *avatar, token, req);
    reply.payload["user"]["facebook_id"] = profile->socialId;
    return reply;
}

} // namespace quillora::server::game
