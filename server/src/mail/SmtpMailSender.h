#pragma once

#include "mail/MailSender.h"

namespace quillora::server::mail {

// Hands messages to the configured SMTP relay through libcurl, always over TLS (implicit for
// smtps://, STARTTLS required for smtp://) with the relay's certificate checked.
class SmtpMailSender : public MailSender {
public:
    explicit SmtpMailSender(MailSettings settings);
    bool Send(const MailMessage& message, std::string& error) override;

    // The message as sent on the wire (headers, blank line, body with CRLF line ends).
    static std::string Render(const std::string& from, const MailMessage& message, const std::string& date, const std::string& messageId);

private:
    MailSettings settings_;
};

} // namespace quillora::server::mail
