#pragma once

#include <cstdint>
#include <string>

#include "db/Connection.h"

namespace quillora::server::game {

struct ContactMessage {
    std::int64_t avatarId = 0;
    std::string kind; // "contact" or "report"
    std::string email;
    std::string message;
    std::string clientVersion;
    std::string platform;
    std::string device;
    std::string os;
    std::string language;
};

// Contact requests and reports from the support screen, kept for the support desk to read.
// Each player may file RATE_LIMIT messages per RATE_WINDOW_SECONDS; the table keeps the
// newest MAX_STORED messages.
class ContactStore {
public:
    static constexpr int RATE_LIMIT = 3;
    static constexpr std::int64_t RATE_WINDOW_SECONDS = 3600;
    static constexpr int MAX_STORED = 10000;

    // Messages of `avatarId` filed after `since`.
    static int CountSince(db::Connection::Session& s, std::int64_t avatarId, std::int64_t since);
    static bool Add(db::Connection::Session& s, const ContactMessage& m, std::int64_t now);
    static std::int64_t Count(db::Connection& db);
};

} // namespace quillora::server::game
