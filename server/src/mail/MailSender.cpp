/*
 * Picks the mail transport by whether smtpUrl is empty; the outbox sender gets just the folder and
 * the From address.
 */
#include "mail/MailSender.h"

#include "mail/OutboxMailSender.h"
#include "mail/SmtpMailSender.h"

namespace quillora::server::mail {

std::unique_ptr<MailSender> MailSender::Create(const MailSettings& settings)
{
    if (!settings.smtpUrl.empty())
        return std::make_unique<SmtpMailSender>(settings);
    return std::make_unique<OutboxMailSender>(settings.outboxDir, settings.from);
}

} // namespace quillora::server::mail
