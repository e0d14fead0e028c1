/*
 * Opens, registers and signs in accounts, and answers each successful sign-in with a fresh token
 * in one common reply. A request passes the cheap format checks first, then the attempt limiters,
 * then short database reads, and only then the slow password hash, which runs with no session
 * open. Because the lock is given up for the hash, the writing transaction starts anew afterwards.
 * An empty token marks a failure further up, such as a missing avatar, and together with a failed
 * commit it ends in SERVER_ERROR.
 */
#include "game/AccountService.h"

#include "util/Strings.h"

#include <ctime>

#include "game/AccountStore.h"
#include "game/PasswordPolicy.h"
#include "game/SessionGuard.h"
#include "game/UsernameRules.h"
#include "security/Tokens.h"
#include "util/CaseFold.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {
using util::Trim;
constexpr size_t MAX_PASSWORD = 128;
// UTC with a trailing Z, so 0 gives "1970-01-01T00:00:00Z". gmtime_r fills the caller's own
// struct, which keeps concurrent requests from sharing one.
std::string IsoDate(std::int64_t t)
{
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm {};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
} // namespace

std::string AccountService::EmailKey(const std::string& email)
{
    return util::FoldCase(email);
}

bool AccountService::ValidEmail(const std::string& email)
{
    if (email.size() < 3 || email.size() > 254)
        return false;
    size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    std::string domain = email.substr(at + 1);
    size_t dot = domain.find('.');
    // An empty domain has no dot and stops at the first test, so back() is not reached on an empty
    // string.
    if (dot == std::string::npos || dot == 0 || domain.back() == '.' || domain.find("..") != std::string::npos)
        return false;
    for (unsigned char c : email)
        if (c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == '"' || c == ',' || c == ';' || c == '\\')
            return false;
    return true;
}

// Takes one attempt from each bucket in the order given and stops at the first empty one. Attempts
// already taken from earlier buckets are not given back. An empty key skips its bucket, which is
// how a request without a token avoids the per-client limit.
bool AccountService::Allow(
    Reply& reply, const RequestInfo& req, std::initializer_list<std::pair<security::AttemptLimiter*, std::string>> buckets)
{
    const std::int64_t now = app_.Clock().Now();
    for (const auto& [limiter, key] : buckets)
        if (!key.empty() && !limiter->TryTake(key, now)) {
            Refuse(reply, req, "TOO_MANY_ATTEMPTS", 429);
            return false;
        }
    return true;
}

// Made on first use; call_once lets concurrent first callers wait for one hash instead of each
// writing the string. It is the hash of a random new token.
const std::string& AccountService::DummyHash()
{
    // Verified against when the e-mail is unknown, so that answer takes as long as a wrong password.
    std::call_once(dummyOnce_, [this] { dummyHash_ = app_.Hasher().Hash(security::Tokens::NewToken()); });
    return dummyHash_;
}

void AccountService::Refuse(Reply& reply, const RequestInfo& req, const char* key, int status) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

// Built only from the records passed in, without a database read, so callers can use it after
// their commit. The soft currency is the avatar's coins; fields the server keeps no value for get
// fixed ones.
Reply AccountService::LoginReply(
    db::Connection::Session&, const User& user, const Avatar& avatar, const std::string& token, const RequestInfo&)
{
    Reply reply;
    reply.avatar = avatar;
    json u {{"id", user.id}, {"device_id", user.deviceId}, {"ad_id", user.adId}, {"guest", user.guest}, {"email", user.email}, {"ip", ""},
        {"country", ""}, {"username", user.username}, {"gender", nullptr}, {"firstname", nullptr}, {"lastname", nullptr}, {"birthday", ""},
        {"currency_soft", avatar.coins}, {"currency_hard", 0}, {"media", {{"picture", ""}, {"cover", ""}}},
        {"game_played_ids", json::array({1})}, {"purchases", 0}, {"facebook_id", nullptr}, {"referral_code", nullptr},
        {"referral_completed", nullptr}, {"referral_id", nullptr}, {"description", nullptr}, {"notifications_unread", 0},
        {"platforms", nullptr}, {"reset_password_code", nullptr}, {"state", user.state}, {"email_notification", false},
        {"password_reset_at", nullptr}, {"activated_at", nullptr}, {"logged_at", json::object()}, {"created_at", IsoDate(user.createdAt)},
        {"transactions", json::array()}};
    reply.payload = json {{"message", ""}, {"token", token}, {"user", u}, {"code", ""}};
    return reply;
}

// Finds or creates the guest of a device. The lookup key joins three identifiers with a separator,
// so "ab" + "c" and "a" + "bc" stay different devices. The game center id is stored but is not
// part of the key, and on its own it does not identify a device.
Reply AccountService::Guest(const RequestInfo& req, const DeviceIds& ids)
{
    Reply reply;
    if (ids.udid.empty() && ids.deviceId.empty() && ids.adId.empty()) {
        Refuse(reply, req, "DEVICE_UNKNOWN");
        return reply;
    }
    for (const auto* v : {&ids.adId, &ids.udid, &ids.deviceId, &ids.gameCenterId})
        if (v->size() > 128 || !PrintableName(*v)) {
            Refuse(reply, req, "DEVICE_UNKNOWN");
            return reply;
        }
    // The same identifiers always lead back to the same guest.
    std::string key = ids.udid + "\x1f" + ids.deviceId + "\x1f" + ids.adId;
    const std::int64_t now = app_.Clock().Now();
    auto s = app_.Database().Lock();
    s.Begin();
    auto user = AccountStore::UserByDeviceKey(s, key);
    // First visit of this device: user and avatar are created in the same transaction, with the
    // avatar at the story's first chapter. The user is then read back, so both paths go on with a
    // stored record.
    if (!user) {
        User fresh;
        fresh.adId = ids.adId;
        fresh.udid = ids.udid;
        fresh.deviceId = ids.deviceId;
        fresh.gameCenterId = ids.gameCenterId;
        std::int64_t id = AccountStore::CreateGuest(s, key, fresh, now);
        AccountStore::CreateAvatar(s, id, app_.Config().Rules(), app_.Story().chapters.front().id, now);
        user = AccountStore::UserById(s, id);
    }
    auto avatar = user ? AccountStore::AvatarOfUser(s, user->id) : std::nullopt;
    // A new guest sign-in from the device replaces its earlier sessions: one device, one token.
    if (user && user->guest)
        AccountStore::RevokeAllTokens(s, user->id);
    // A missing user or avatar leaves the token empty, and the check below turns that into one
    // SERVER_ERROR without a commit.
    std::string token = avatar ? AccountStore::IssueToken(s, user->id, now) : std::string();
    if (token.empty() || !s.Commit()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    return LoginReply(s, *user, *avatar, token, req);
}

// Turns the guest who is signed in into an e-mail account in place: the user id and avatar stay,
// so no progress has to be moved. The checks run from cheap to dear, and the hash comes last
// before the write.
Reply AccountService::SignUp(const RequestInfo& req, const Credentials& c)
{
    Reply reply;
    std::string email = EmailKey(Trim(c.email));
    std::string username = Trim(c.username);
    if (!ValidEmail(email)) {
        Refuse(reply, req, "EMAIL_INVALID");
        return reply;
    }
    // Check returns the message key of the broken rule, or null when the password passes.
    if (const char* broken = PasswordPolicy::Check(c.password)) {
        Refuse(reply, req, broken);
        return reply;
    }
    if (username.empty() || username.size() > MAX_USERNAME || !PrintableName(username)) {
        Refuse(reply, req, "USERNAME_INVALID");
        return reply;
    }
    // Counted only after the format checks, so a mistyped address or weak password does not use up
    // an attempt.
    if (!Allow(reply, req, {{&signUpByAddress_, req.clientAddress}}))
        return reply;
    {
        auto [s, player] = SessionGuard::Read(app_, req, reply);
        if (!player)
            return reply;
        if (!player->user.guest) {
            Refuse(reply, req, "ALREADY_REGISTERED");
            return reply;
        }
        if (AccountStore::UserByEmail(s, email)) {
            Refuse(reply, req, "EMAIL_TAKEN");
            return reply;
        }
    }
    // The read session ended with the block above; hashing inside it would hold the database up
    // for the whole hash.
    std::string hash = app_.Hasher().Hash(c.password);
    if (hash.empty()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    // Checked again: another request may have changed things while we hashed.
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    if (!player->user.guest || AccountStore::UserByEmail(s, email)) {
        Refuse(reply, req, !player->user.guest ? "ALREADY_REGISTERED" : "EMAIL_TAKEN");
        return reply;
    }
    AccountStore::MakeEmailAccount(s, player->user.id, email, hash, username);
    // The guest's old tokens end here, before the new one is issued. The other way round the new
    // token would be revoked too.
    AccountStore::RevokeAllTokens(s, player->user.id);
    std::string token = AccountStore::IssueToken(s, player->user.id, app_.Clock().Now());
    auto user = AccountStore::UserById(s, player->user.id);
    if (token.empty() || !user || !s.Commit()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    return LoginReply(s, *user, player->avatar, token, req);
}

// Signs in to an e-mail account and settles what becomes of a guest the client was playing as. The
// password is verified between two sessions: the first reads the account and the guest, the second
// moves or creates the avatar and issues the token.
Reply AccountService::SignIn(const RequestInfo& req, const Credentials& c, bool force)
{
    Reply reply;
    std::string email = EmailKey(Trim(c.email));
    // Malformed input gets the same answer as a wrong password. The length bound also caps how
    // much text goes into the hasher.
    if (email.empty() || c.password.empty() || c.password.size() > MAX_PASSWORD || !ValidEmail(email)) {
        Refuse(reply, req, "WRONG_CREDENTIALS");
        return reply;
    }
    if (!Allow(reply, req,
            {{&signInByAddress_, req.clientAddress},
                {&signInByClient_, req.token.empty() ? std::string() : security::Tokens::Digest(req.token)}, {&signInByAccount_, email}}))
        return reply;
    std::optional<User> account;
    std::optional<User> guest;
    {
        auto s = app_.Database().Lock();
        account = AccountStore::UserByEmail(s, email);
        // A token that no longer leads to a user stops the sign-in with the reply Authenticate
        // writes, instead of going on as if no guest were there.
        if (!req.token.empty()) {
            guest = AccountStore::UserByToken(s, req.token, app_.Clock().Now());
            if (!guest) {
                Reply expired;
                SessionGuard::Authenticate(app_, s, req, expired);
                return expired;
            }
        }
    }
    // The comma expression verifies against the dummy hash only for the time it takes, drops the
    // result and yields false. An account without a password hash takes that branch too, so it
    // cannot be entered by password.
    const bool verified = account && !account->passwordHash.empty() ? app_.Hasher().Verify(account->passwordHash, c.password)
                                                                    : (app_.Hasher().Verify(DummyHash(), c.password), false);
    if (!verified) {
        Refuse(reply, req, "WRONG_CREDENTIALS");
        return reply;
    }
    const std::int64_t now = app_.Clock().Now();
    auto s = app_.Database().Lock();
    s.Begin();
    auto avatar = AccountStore::AvatarOfUser(s, account->id);
    // Only a real guest other than the account itself matters here. A token of another registered
    // account leaves that account untouched.
    if (guest && guest->id != account->id && guest->guest) {
        auto guestAvatar = AccountStore::AvatarOfUser(s, guest->id);
        if (avatar && guestAvatar && !force) {
            // The client asks the player, then repeats the call with force=1.
            reply.status = 200;
            reply.code = "AVATAR_ALREADY_ASSOCIATED";
            reply.errors.push_back(app_.Messages().Get("AVATAR_ALREADY_ASSOCIATED", req.language));
            reply.payload = json {{"message", reply.errors.back()}, {"token", ""}, {"user", nullptr}, {"code", reply.code}};
            return reply;
        }
        if (!avatar && guestAvatar) {
            // An account without an avatar in this game takes over the guest's.
            s.Prepare("UPDATE avatars SET user_id = ? WHERE id = ?").Bind(1, account->id).Bind(2, guestAvatar->id).Run();
            avatar = AccountStore::AvatarOfUser(s, account->id);
        }
        // With force the account keeps its own avatar; the guest stays as it was.
    }
    // Neither the account nor a guest brought an avatar, so the account starts the story from its
    // first chapter.
    if (!avatar) {
        AccountStore::CreateAvatar(s, account->id, app_.Config().Rules(), app_.Story().chapters.front().id, now);
        avatar = AccountStore::AvatarOfUser(s, account->id);
    }
    std::string token = avatar ? AccountStore::IssueToken(s, account->id, now) : std::string();
    if (token.empty() || !s.Commit()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    return LoginReply(s, *account, *avatar, token, req);
}

// Ends only the session of the token sent with the request; other tokens of the same user stay
// valid.
Reply AccountService::SignOut(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    AccountStore::RevokeToken(s, req.token);
    if (!s.Commit())
        Refuse(reply, req, "SERVER_ERROR", 500);
    return reply;
}

} // namespace quillora::server::game
