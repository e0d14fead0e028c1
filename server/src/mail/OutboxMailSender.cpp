#include "mail/OutboxMailSender.h"

#include <chrono>
#include <fstream>
#include <sodium.h>

#include "mail/SmtpMailSender.h"

namespace quillora::server::mail {

namespace fs = std::filesystem;

OutboxMailSender::OutboxMailSender(fs::path dir, std::string from) : dir_(std::move(dir)), from_(std::move(from))
{
}

bool OutboxMailSender::Send(const MailMessage& message, std::string& error)
{
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // Time first so that a listing sorts oldest first; random bits so names never collide
    // between processes sharing the folder.
    auto now = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    char name[64];
    std::snprintf(name, sizeof name, "%020lld-%04u-%08x", static_cast<long long>(now), counter_++ % 10000, randombytes_random());
    const fs::path tmp = dir_ / (std::string(name) + ".tmp");
    const fs::path final = dir_ / (std::string(name) + ".eml");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << SmtpMailSender::Render(from_, message, "", std::string(name) + "@outbox");
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    // A reader never sees half a message.
    fs::rename(tmp, final, ec);
    if (ec) {
        error = "cannot move " + tmp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace quillora::server::mail
