#pragma once

#include <string>

#include "app/ServerApp.h"
#include "game/Records.h"
#include "game/Reply.h"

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
// lock so a slow hash never holds up other players' answers.
class AccountService {
public:
    explicit AccountService(app::ServerApp& app) : app_(app) {}

    Reply Guest(const RequestInfo& req, const DeviceIds& ids);
    Reply SignUp(const RequestInfo& req, const Credentials& c);
    Reply SignIn(const RequestInfo& req, const Credentials& c, bool force);
    Reply RecoverPassword(const RequestInfo& req, const std::string& email);
    Reply SignOut(const RequestInfo& req);

    static bool ValidEmail(const std::string& email);
    // The sign-in answer every sign-in path shares.
    Reply LoginReply(db::Connection::Session& s, const User& user, const Avatar& avatar, const std::string& token,
                     const RequestInfo& req);

private:
    void Refuse(Reply& reply, const RequestInfo& req, const char* key, int status = 400) const;

    app::ServerApp& app_;
};

} // namespace quillora::server::game
