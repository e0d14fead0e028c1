#pragma once

#include <string>

#include "app/ServerApp.h"
#include "game/AccountService.h"
#include "game/Reply.h"
#include "game/SocialIdentity.h"

namespace quillora::server::game {

// Sign-in and linking with the social network. The player is the one the identity provider's
// signed token names; the social id, e-mail and name the client sends beside it are ignored.
class SocialSignIn {
public:
    static constexpr const char* PROVIDER = "quillora-idp";

    SocialSignIn(app::ServerApp& app, AccountService& accounts, const SocialIdentity& identity)
        : app_(app), accounts_(accounts), identity_(identity)
    {
    }

    // From the sign-in screen, without a session: the account behind the identity, made on
    // first use with an avatar of its own.
    Reply Login(const RequestInfo& req, const std::string& accessToken);
    // From a guest's session: an identity nobody uses yet becomes the guest's (the guest keeps
    // its progress); one that already has an avatar asks first, and with `force` the device
    // signs in to that account instead.
    Reply Link(const RequestInfo& req, const std::string& accessToken, bool force);

private:
    void Refuse(Reply& reply, const RequestInfo& req, const char* key, int status = 400) const;
    static std::string DisplayName(const SocialProfile& p);

    app::ServerApp& app_;
    AccountService& accounts_;
    const SocialIdentity& identity_;
};

} // namespace quillora::server::game
