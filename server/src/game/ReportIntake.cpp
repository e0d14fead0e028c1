/*
 * Takes an error report through a size check, then the rate limits, then the store, and answers
 * with the first refusal met.
 */
#include "game/ReportIntake.h"

#include "game/ReportStore.h"
#include "security/Tokens.h"

namespace quillora::server::game {

Reply ReportIntake::Submit(const RequestInfo& req, const std::string& body)
{
    Reply r;
    auto refuse = [&](int status, const char* key) {
        r.status = status;
        r.errors.push_back(app_.Messages().Get(key, req.language));
        return r;
    };
    if (body.size() > ReportStore::MAX_REPORT_BYTES)
        return refuse(413, "REPORT_TOO_LARGE");
    const std::int64_t now = app_.Clock().Now();
    const std::string client = req.token.empty() ? "a:" + req.clientAddress : "t:" + security::Tokens::Digest(req.token);
    // Rounds up to whole KiB: 1 byte counts as 1, 1025 bytes as 2, an empty body as 0.
    const int kib = static_cast<int>((body.size() + 1023) / 1024);
    // Evaluation stops at the first limiter that refuses, so the ones after it are not charged.
    if (!reportsByAddress_.TryTake(req.clientAddress, now) || !reportsByClient_.TryTake(client, now) ||
        !kibByClient_.TryTake(client, now, kib))
        return refuse(429, "TOO_MANY_REPORTS");
    if (!ReportStore::Add(app_.Database(), req.language, body, now, app_.Config().Rules().maxErrorReports))
        return refuse(500, "SERVER_ERROR");
    return r;
}

} // namespace quillora::server::game
