#pragma once

#include <memory>
#include <string>

#include "mail/MailMessage.h"

namespace quillora::server::mail {

struct MailSettings {
    // "smtps://relay.example.org:465" or "smtp://relay.example.org:587" (STARTTLS is required
    // either way); empty writes every message to the outbox folder instead.
    std::string smtpUrl;
    std::string smtpUser;
    std::string smtpPassword; // read from the environment, never from the command line
    std::string from = "no-reply@quillora.invalid";
    std::string outboxDir;
};

// Where the server's mail goes. Send blocks until the message is handed over and is safe to
// call from several request threads at once.
class MailSender {
public:
    virtual ~MailSender() = default;
    virtual bool Send(const MailMessage& message, std::string& error) = 0;

    // The SMTP relay when one is configured, else the outbox folder.
    static std::unique_ptr<MailSender> Create(const MailSettings& settings);
};

} // namespace quillora::server::mail
