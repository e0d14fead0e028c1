#pragma once

#include <optional>
#include <string>

#include "content/GameConfig.h"
#include "db/Connection.h"
#include "game/Records.h"

namespace quillora::server::game {

// Users, their bearer tokens and their avatar. Every call runs inside the
// caller's session so that one request is one transaction.
class AccountStore {
public:
    using Session = db::Connection::Session;

    // Tokens end this long after they were issued; the player signs in again.
    static constexpr std::int64_t TOKEN_LIFETIME_SECONDS = 90LL * 24 * 3600;

    // The user of a token issued less than TOKEN_LIFETIME_SECONDS before `now`.
    static std::optional<User> UserByToken(Session& s, const std::string& token, std::int64_t now);
    static std::optional<User> UserByEmail(Session& s, const std::string& email);
    static std::optional<User> UserByDeviceKey(Session& s, const std::string& deviceKey);
    static std::optional<User> UserById(Session& s, std::int64_t id);

    static std::int64_t CreateGuest(Session& s, const std::string& deviceKey, const User& ids, std::int64_t now);
    static bool MakeEmailAccount(
        Session& s, std::int64_t userId, const std::string& email, const std::string& passwordHash, const std::string& username);

    static std::optional<Avatar> AvatarOfUser(Session& s, std::int64_t userId);
    static std::int64_t CreateAvatar(Session& s, std::int64_t userId, const content::GameRules& rules, int firstChapter, std::int64_t now);
    static bool SaveAvatar(Session& s, const Avatar& avatar);

    // Returns the token in the clear; only its digest is stored. Drops the user's expired tokens.
    static std::string IssueToken(Session& s, std::int64_t userId, std::int64_t now);
    static bool RevokeToken(Session& s, const std::string& token);
    static bool RevokeAllTokens(Session& s, std::int64_t userId);

    static bool StorePasswordReset(Session& s, std::int64_t userId, const std::string& codeDigest, std::int64_t expiresAt);
};

} // namespace quillora::server::game
