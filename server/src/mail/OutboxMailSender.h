#pragma once

#include <atomic>
#include <filesystem>

#include "mail/MailSender.h"

namespace quillora::server::mail {

// Writes each message as one RFC 5322 text file (".eml") to a folder, so that mail works on a
// machine without a relay: an operator or a test reads the folder.
class OutboxMailSender : public MailSender {
public:
    OutboxMailSender(std::filesystem::path dir, std::string from);
    bool Send(const MailMessage& message, std::string& error) override;

    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::string from_;
    std::atomic<unsigned> counter_ {0};
};

} // namespace quillora::server::mail
