#pragma once

#include <memory>
#include <string>

#include "app/ServerApp.h"
#include "game/AccountSettings.h"
#include "game/RateWindow.h"
#include "game/Reply.h"
#include "mail/MailSender.h"

namespace quillora::server::game {

// Forgotten passwords: a code of eight digits goes by mail to the account's address; the code
// is stored only as a digest, works once, expires, and dies after a few wrong tries. Requests
// are limited per address and per client so the form cannot flood a mailbox or be used to
// guess codes.
class PasswordRecovery {
public:
    PasswordRecovery(app::ServerApp& app, const AccountSettings& settings, mail::MailSender& mail);

    // Always the same answer for known and unknown addresses.
    Reply Request(const RequestInfo& req, const std::string& client, const std::string& email);
    // Sets a new password with the mailed code; every session of the account ends.
    Reply Reset(
        const RequestInfo& req, const std::string& client, const std::string& email, const std::string& code, const std::string& password);

private:
    void Refuse(Reply& reply, const RequestInfo& req, const char* key, int status = 400) const;

    app::ServerApp& app_;
    const AccountSettings& settings_;
    mail::MailSender& mail_;
    RateWindow perAddress_;
    RateWindow perClient_;
    RateWindow resetsPerClient_;
};

} // namespace quillora::server::game
