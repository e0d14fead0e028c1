/*
 * Handles a forgotten password in two calls: Request stores the digest of a fresh code and mails
 * the code itself, and Reset trades that code for a new password. The two share one
 * password_resets row per user, which holds the digest, the expiry time and the count of wrong
 * tries. Both pass a rate limit before they reach the database. Reset opens the database twice,
 * with the slow password hash in between, so its second transaction checks again that the code is
 * still there.
 */
#include "game/PasswordRecovery.h"

#include "util/Strings.h"

#include <algorithm>
#include <cctype>
#include <sodium.h>

#include "app/Logger.h"
#include "game/AccountService.h"
#include "game/AccountStore.h"
#include "game/PasswordPolicy.h"
#include "security/Tokens.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {
using util::Trim;
constexpr std::int64_t HOUR = 3600;

std::string NewCode()
{
    char code[9];
    // Zero padding keeps small numbers at eight digits, so 42 becomes "00000042", which Reset
    // relies on when it checks the length. The ninth byte holds the terminator.
    std::snprintf(code, sizeof code, "%08u", randombytes_uniform(100000000));
    return code;
}

// Codes are compared by digest; the account id is mixed in so equal codes of two accounts differ.
std::string CodeDigest(std::int64_t userId, const std::string& code)
{
    return security::Tokens::Digest(std::to_string(userId) + ":" + code);
}
} // namespace

// The app, settings and mail sender are kept by reference and have to outlive this object. Resets
// get three times the client's request limit, so a setting of 5 allows 15 tries an hour, leaving
// room for typing mistakes.
PasswordRecovery::PasswordRecovery(app::ServerApp& app, const AccountSettings& settings, mail::MailSender& mail)
    : app_(app), settings_(settings), mail_(mail), perAddress_(settings.recoveryPerAddressPerHour, HOUR),
      perClient_(settings.recoveryPerClientPerHour, HOUR), resetsPerClient_(settings.recoveryPerClientPerHour * 3, HOUR)
{
}

void PasswordRecovery::Refuse(Reply& reply, const RequestInfo& req, const char* key, int status) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

Reply PasswordRecovery::Request(const RequestInfo& req, const std::string& client, const std::string& rawEmail)
{
    Reply reply;
    // The normalised address serves as both the rate limit key and the lookup key, so spellings
    // that EmailKey maps together share one allowance.
    const std::string email = AccountService::EmailKey(Trim(rawEmail));
    if (!AccountService::ValidEmail(email)) {
        Refuse(reply, req, "EMAIL_INVALID");
        return reply;
    }
    const std::int64_t now = app_.Clock().Now();
    // Counted whether or not the address is known, so the limit tells nothing either.
    if (!perClient_.Allow(client, now) || !perAddress_.Allow(email, now)) {
        Refuse(reply, req, "TOO_MANY_REQUESTS", 429);
        return reply;
    }
    std::optional<User> user;
    // Stays empty for unknown addresses and guest accounts, and that alone decides below whether a
    // mail is sent.
    std::string code;
    {
        auto s = app_.Database().Lock();
        s.Begin();
        user = AccountStore::UserByEmail(s, email);
        if (user && !user->guest) {
            code = NewCode();
            // A second request overwrites the user's row, so the earlier code stops working and
            // the count of tries starts again at zero.
            s.Prepare("INSERT INTO password_resets(user_id, code_hash, expires_at, attempts) VALUES (?, ?, ?, 0) "
                      "ON CONFLICT(user_id) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at, "
                      "attempts = 0")
                .Bind(1, user->id)
                .Bind(2, CodeDigest(user->id, code))
                .Bind(3, now + settings_.recoveryCodeSeconds)
                .Run();
        }
        // The commit comes before the mail, so a code that could not be stored is not sent out.
        if (!s.Commit()) {
            Refuse(reply, req, "SERVER_ERROR", 500);
            return reply;
        }
    }
    if (!code.empty()) {
        mail::MailMessage m;
        m.to = user->email;
        m.subject = app_.Messages().Get("RECOVERY_MAIL_SUBJECT", req.language);
        std::string body = app_.Messages().Get("RECOVERY_MAIL_BODY", req.language);
        const std::string placeholder = "{{ code }}";
        // Only the first placeholder in the text is filled in.
        if (auto at = body.find(placeholder); at != std::string::npos)
            body.replace(at, placeholder.size(), code);
        m.body = body + "\n";
        std::string error;
        // The player is told the same either way; the operator sees the failure.
        if (!mail_.Send(m, error))
            app::Logger::Instance().Log(
                app::Logger::Level::Warn, "recovery mail not sent", {{"user", std::to_string(user->id)}, {"error", error}});
    }
    reply.payload = json {{"message", app_.Messages().Get("PASSWORD_RESET_SENT", req.language)}};
    return reply;
}

Reply PasswordRecovery::Reset(
    const RequestInfo& req, const std::string& client, const std::string& rawEmail, const std::string& rawCode, const std::string& password)
{
    Reply reply;
    const std::string email = AccountService::EmailKey(Trim(rawEmail));
    const std::string code = Trim(rawCode);
    const std::int64_t now = app_.Clock().Now();
    // Counted before any other check, so malformed attempts use up the allowance too.
    if (!resetsPerClient_.Allow(client, now)) {
        Refuse(reply, req, "TOO_MANY_REQUESTS", 429);
        return reply;
    }
    // Checked ahead of the code, so a rejected password doesn't cost one of the tries on the code.
    if (const char* broken = PasswordPolicy::Check(password)) {
        Refuse(reply, req, broken);
        return reply;
    }
    if (!AccountService::ValidEmail(email) || code.size() != 8) {
        Refuse(reply, req, "RESET_CODE_INVALID");
        return reply;
    }
    // The code is checked (and a wrong one counted) before the slow hash.
    std::int64_t userId = 0;
    std::string digest;
    {
        auto s = app_.Database().Lock();
        s.Begin();
        auto user = AccountStore::UserByEmail(s, email);
        auto q = s.Prepare("SELECT code_hash, expires_at, attempts FROM password_resets WHERE user_id = ?");
        // Without a user, 0 is bound just to complete the statement; the next test refuses before
        // the query is stepped.
        q.Bind(1, user ? user->id : std::int64_t(0));
        if (!user || !q.Step()) {
            Refuse(reply, req, "RESET_CODE_INVALID");
            return reply;
        }
        const std::string stored = q.Text(0);
        const std::int64_t expiresAt = q.Int(1);
        const std::int64_t attempts = q.Int(2);
        // A code is already expired in the second that equals expires_at. A row that is expired or
        // out of tries is deleted here, so the player has to request a new code.
        if (expiresAt <= now || attempts >= settings_.recoveryMaxAttempts) {
            s.Prepare("DELETE FROM password_resets WHERE user_id = ?").Bind(1, user->id).Run();
            s.Commit();
            Refuse(reply, req, expiresAt <= now ? "RESET_CODE_EXPIRED" : "RESET_TOO_MANY_ATTEMPTS");
            return reply;
        }
        digest = CodeDigest(user->id, code);
        // sodium_memcmp takes the same time wherever the digests differ. It compares the shorter
        // length to stay inside both strings, so the sizes have to be compared as well.
        if (sodium_memcmp(stored.data(), digest.data(), std::min(stored.size(), digest.size())) != 0 || stored.size() != digest.size()) {
            s.Prepare("UPDATE password_resets SET attempts = attempts + 1 WHERE user_id = ?").Bind(1, user->id).Run();
            s.Commit();
            // attempts was read before the update, hence the + 1: with a limit of 5 and 4 stored,
            // this wrong try is the fifth and reports that the tries are used up. The row stays
            // until the next try deletes it.
            Refuse(reply, req, attempts + 1 >= settings_.recoveryMaxAttempts ? "RESET_TOO_MANY_ATTEMPTS" : "RESET_CODE_INVALID");
            return reply;
        }
        userId = user->id;
    }
    // The session of the block above is gone by now, so the slow hash doesn't hold it. Only userId
    // and digest are carried over to the second transaction.
    const std::string hash = app_.Hasher().Hash(password);
    if (hash.empty()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    auto s = app_.Database().Lock();
    s.Begin();
    // Used once: the row goes in the same transaction as the new password, and only if it is
    // still the code that was checked (a parallel reset may have taken it).
    s.Prepare("DELETE FROM password_resets WHERE user_id = ? AND code_hash = ?").Bind(1, userId).Bind(2, digest).Run();
    // No deleted row means the code was used or replaced while the hash was computed.
    if (s.Changes() != 1) {
        s.Rollback();
        Refuse(reply, req, "RESET_CODE_INVALID");
        return reply;
    }
    s.Prepare("UPDATE users SET password_hash = ? WHERE id = ?").Bind(1, hash).Bind(2, userId).Run();
    // Revoked in the same transaction as the password change, so old sessions can't outlast the
    // old password. If the commit fails, the password, the tokens and the code all stay as they
    // were.
    AccountStore::RevokeAllTokens(s, userId);
    if (!s.Commit()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    reply.payload = json {{"message", app_.Messages().Get("PASSWORD_CHANGED", req.language)}};
    return reply;
}

} // namespace quillora::server::game
