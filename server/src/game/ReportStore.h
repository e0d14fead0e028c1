#pragma once

#include <cstdint>
#include <string>

#include "db/Connection.h"

namespace quillora::server::game {

// Error reports sent by clients: kept for reading later, oldest dropped
// once the table holds `maxReports` or `maxTotalBytes` of report text.
class ReportStore {
public:
    static constexpr size_t MAX_REPORT_BYTES = 16 * 1024;
    static constexpr std::int64_t MAX_TOTAL_BYTES = 16 * 1024 * 1024;
    static bool Add(db::Connection& db, const std::string& language, const std::string& body, std::int64_t now, int maxReports,
        std::int64_t maxTotalBytes = MAX_TOTAL_BYTES);
    static std::int64_t Count(db::Connection& db);
    static std::int64_t TotalBytes(db::Connection& db);
};

} // namespace quillora::server::game
