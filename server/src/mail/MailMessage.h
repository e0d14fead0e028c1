#pragma once

#include <string>

namespace quillora::server::mail {

// One plain-text message to one recipient.
struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
};

} // namespace quillora::server::mail
