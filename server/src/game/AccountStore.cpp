/*
 * Maps users, avatars, tokens and password resets to and from SQL. Every call works on the
 * caller's session and none begins or commits, so callers decide which steps succeed or fail
 * together. Lookups return nullopt both when no row matches and when the query fails; the failure
 * itself is recorded on the connection. Tokens are stored and compared only as digests.
 */
#include "game/AccountStore.h"

#include "security/Tokens.h"

namespace quillora::server::game {

namespace {
// ReadUser reads these columns by position, so both must change together. COALESCE turns a missing
// e-mail or password hash into an empty string, which sign-in treats as having no password. The
// trailing space lets a WHERE clause be appended.
const char* USER_COLUMNS = "SELECT id, guest, COALESCE(email,''), COALESCE(password_hash,''), username, ad_id, udid, device_id, "
                           "game_center_id, state, created_at FROM users ";

User ReadUser(const db::Statement& q)
{
    User u;
    u.id = q.Int(0);
    u.guest = q.Int(1) != 0;
    u.email = q.Text(2);
    u.passwordHash = q.Text(3);
    u.username = q.Text(4);
    u.adId = q.Text(5);
    u.udid = q.Text(6);
    u.deviceId = q.Text(7);
    u.gameCenterId = q.Text(8);
    u.state = static_cast<int>(q.Int(9));
    u.createdAt = q.Int(10);
    return u;
}

// Takes the statement by value, so it is reset as soon as the row has been copied out. Callers
// need std::move because Bind returns a reference and Statement cannot be copied.
std::optional<User> One(db::Statement q)
{
    if (q.Step())
        return ReadUser(q);
    return std::nullopt;
}
} // namespace

// A token is valid while created_at is later than now minus the lifetime; at exactly the lifetime
// it has expired. IssueToken deletes with the opposite comparison, so the two agree on the
// boundary.
std::optional<User> AccountStore::UserByToken(Session& s, const std::string& token, std::int64_t now)
{
    return One(
        std::move(s.Prepare(std::string(USER_COLUMNS) + "WHERE id = (SELECT user_id FROM tokens WHERE token_hash = ? AND created_at > ?)")
                      .Bind(1, security::Tokens::Digest(token))
                      .Bind(2, now - TOKEN_LIFETIME_SECONDS)));
}

// Compares exactly, so the address must already be in the form AccountService::EmailKey gives.
std::optional<User> AccountStore::UserByEmail(Session& s, const std::string& email)
{
    return One(std::move(s.Prepare(std::string(USER_COLUMNS) + "WHERE email = ?").Bind(1, email)));
}

// Limited to guests, so a device key can never open a registered account without its password.
std::optional<User> AccountStore::UserByDeviceKey(Session& s, const std::string& deviceKey)
{
    return One(std::move(s.Prepare(std::string(USER_COLUMNS) + "WHERE device_key = ? AND guest = 1").Bind(1, deviceKey)));
}

std::optional<User> AccountStore::UserById(Session& s, std::int64_t id)
{
    return One(std::move(s.Prepare(std::string(USER_COLUMNS) + "WHERE id = ?").Bind(1, id)));
}

// Returns the new id, or 0 when the insert fails.
std::int64_t AccountStore::CreateGuest(Session& s, const std::string& deviceKey, const User& ids, std::int64_t now)
{
    bool ok = s.Prepare("INSERT INTO users(guest, device_key, ad_id, udid, device_id, game_center_id, created_at) "
                        "VALUES (1, ?, ?, ?, ?, ?, ?)")
                  .Bind(1, deviceKey)
                  .Bind(2, ids.adId)
                  .Bind(3, ids.udid)
                  .Bind(4, ids.deviceId)
                  .Bind(5, ids.gameCenterId)
                  .Bind(6, now)
                  .Run();
    // The last insert id belongs to the connection, so it is read before another insert can
    // replace it.
    return ok ? s.LastInsertId() : 0;
}

// Updates the row in place, which keeps the user id and everything that refers to it. The result
// tells whether the statement ran, not whether a row matched.
bool AccountStore::MakeEmailAccount(
    Session& s, std::int64_t userId, const std::string& email, const std::string& passwordHash, const std::string& username)
{
    // The device key is released so the device gets a fresh guest after signing out.
    return s.Prepare("UPDATE users SET guest = 0, device_key = NULL, email = ?, password_hash = ?, username = ? WHERE id = ?")
        .Bind(1, email)
        .Bind(2, passwordHash)
        .Bind(3, username)
        .Bind(4, userId)
        .Run();
}

// The lock lasts until the transaction ends, so callers that change the avatar need an open
// transaction around the read and the write.
std::optional<Avatar> AccountStore::AvatarOfUser(Session& s, std::int64_t userId)
{
    // The row lock makes requests of one player take turns, also across
    // server processes sharing one PostgreSQL database.
    auto q = s.Prepare("SELECT id, user_id, energy_daily, energy_premium, coins, chapter_id, refill_day FROM avatars WHERE user_id = ? "
                       "FOR UPDATE");
    q.Bind(1, userId);
    if (!q.Step())
        return std::nullopt;
    Avatar a;
    // Column positions follow the SELECT list above.
    a.id = q.Int(0);
    a.userId = q.Int(1);
    a.energyDaily = static_cast<int>(q.Int(2));
    a.energyPremium = static_cast<int>(q.Int(3));
    a.coins = static_cast<int>(q.Int(4));
    a.chapterId = static_cast<int>(q.Int(5));
    a.refillDay = q.Int(6);
    return a;
}

// Starts an avatar with the amounts set in the rules and returns its id, or 0 on failure.
std::int64_t AccountStore::CreateAvatar(
    Session& s, std::int64_t userId, const content::GameRules& rules, int firstChapter, std::int64_t now)
{
    bool ok = s.Prepare("INSERT INTO avatars(user_id, energy_daily, energy_premium, coins, chapter_id, refill_day, created_at) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)")
                  .Bind(1, userId)
                  .Bind(2, std::int64_t(rules.startEnergyDaily))
                  .Bind(3, std::int64_t(rules.startEnergyPremium))
                  .Bind(4, std::int64_t(rules.startCoins))
                  .Bind(5, std::int64_t(firstChapter))
                  .Bind(6, now / 86400)
                  .Bind(7, now)
                  .Run();
    return ok ? s.LastInsertId() : 0;
}

// Writes absolute values rather than differences, so the avatar must come from AvatarOfUser in the
// same transaction or a concurrent change would be overwritten. The owner is not saved.
bool AccountStore::SaveAvatar(Session& s, const Avatar& a)
{
    return s.Prepare("UPDATE avatars SET energy_daily = ?, energy_premium = ?, coins = ?, chapter_id = ?, refill_day = ? WHERE id = ?")
        .Bind(1, std::int64_t(a.energyDaily))
        .Bind(2, std::int64_t(a.energyPremium))
        .Bind(3, std::int64_t(a.coins))
        .Bind(4, std::int64_t(a.chapterId))
        .Bind(5, a.refillDay)
        .Bind(6, a.id)
        .Run();
}

// Returns the plain token, which cannot be read back later because only its digest is stored. An
// empty string means the insert failed.
std::string AccountStore::IssueToken(Session& s, std::int64_t userId, std::int64_t now)
{
    // Removes this user's expired tokens on the way, so old sessions do not pile up; live ones
    // stay.
    s.Prepare("DELETE FROM tokens WHERE user_id = ? AND created_at <= ?").Bind(1, userId).Bind(2, now - TOKEN_LIFETIME_SECONDS).Run();
    std::string token = security::Tokens::NewToken();
    bool ok = s.Prepare("INSERT INTO tokens(token_hash, user_id, created_at) VALUES (?, ?, ?)")
                  .Bind(1, security::Tokens::Digest(token))
                  .Bind(2, userId)
                  .Bind(3, now)
                  .Run();
    return ok ? token : std::string();
}

// Deleting a token that does not exist also counts as success, so true does not prove that a
// session ended.
bool AccountStore::RevokeToken(Session& s, const std::string& token)
{
    return s.Prepare("DELETE FROM tokens WHERE token_hash = ?").Bind(1, security::Tokens::Digest(token)).Run();
}

bool AccountStore::RevokeAllTokens(Session& s, std::int64_t userId)
{
    return s.Prepare("DELETE FROM tokens WHERE user_id = ?").Bind(1, userId).Run();
}

// Keeps one pending reset per user: a second request overwrites the code and expiry, and the
// earlier code stops matching. The conflict clause relies on user_id being unique in the table.
bool AccountStore::StorePasswordReset(Session& s, std::int64_t userId, const std::string& codeDigest, std::int64_t expiresAt)
{
    return s
        .Prepare("INSERT INTO password_resets(user_id, code_hash, expires_at) VALUES (?, ?, ?) "
                 "ON CONFLICT(user_id) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at")
        .Bind(1, userId)
        .Bind(2, codeDigest)
        .Bind(3, expiresAt)
        .Run();
}

} // namespace quillora::server::game
