#pragma once

#include <mutex>
#include <string>

#include "app/ServerApp.h"
#include "game/Records.h"
#include "game/Reply.h"
#include "security/AttemptLimiter.h"

namespace quillora::server::game {

struct DeviceIds {
    std::string adId;
    std::string udid;
    std::string deviceId;
    std::string gameCenterId;
};

struct Credentials {
    std::string email;
    std::string password;
    std::string username; // sign-up only
};

// Guest and e-mail accounts. Password hashing runs outside the database
// lock so a slow hash never holds up other players' answers. Sign-in, sign-up
// and recovery are rate-limited per address, per client and per e-mail, and an
// unknown e-mail costs the same hash as a known one.
class AccountService {
public:
    explicit AccountService(app::ServerApp& app) : app_(app) { }

    Reply Guest(const RequestInfo& req, const DeviceIds& ids);
    Reply SignUp(const RequestInfo& req, const Credentials& c);
    Reply SignIn(const RequestInfo& req, const Credentials& c, bool force);
    Reply SignOut(const RequestInfo& req);

    static bool ValidEmail(const std::string& email);
    // The form e-mails are compared in: case folded.
    static std::string EmailKey(const std::string& email);
    // The sign-in answer every sign-in path shares.
    Reply LoginReply(db::Connection::Session& s, const User& user, const Avatar& avatar, const std::string& token, const RequestInfo& req);

private:
    void Refuse(Reply& reply, const RequestInfo& req, const char* key, int status = 400) const;
    // False (and `reply` says "too many attempts") when any of the buckets is empty.
    bool Allow(Reply& reply, const RequestInfo& req, std::initializer_list<std::pair<security::AttemptLimiter*, std::string>> buckets);
    const std::string& DummyHash();

    app::ServerApp& app_;
    security::AttemptLimiter signInByAddress_ {20, 30};
    security::AttemptLimiter signInByClient_ {5, 60};
    security::AttemptLimiter signInByAccount_ {10, 60};
    security::AttemptLimiter signUpByAddress_ {10, 60};
    std::once_flag dummyOnce_;
    std::string dummyHash_;
};

} // namespace quillora::server::game
