#pragma once

#include <string>

#include "app/ServerApp.h"
#include "game/Reply.h"
#include "security/AttemptLimiter.h"

namespace quillora::server::game {

// Error reports from clients, who need not be signed in: each client (its token, or its
// address without one) and each address may send a few, and only so many bytes, before
// being asked to wait; the table itself is capped by count and by bytes.
class ReportIntake {
public:
    explicit ReportIntake(app::ServerApp& app) : app_(app) { }

    Reply Submit(const RequestInfo& req, const std::string& body);

private:
    app::ServerApp& app_;
    security::AttemptLimiter reportsByClient_ {10, 60};
    security::AttemptLimiter reportsByAddress_ {30, 20};
    security::AttemptLimiter kibByClient_ {64, 10}; // 64 KiB at once, then 1 KiB every 10 s
};

} // namespace quillora::server::game
