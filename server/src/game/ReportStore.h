#pragma once

#include <cstdint>
#include <string>

#include "db/Connection.h"

namespace quillora::server::game {

// Error reports sent by clients: kept for reading later, oldest dropped
// once the table holds `maxReports`.
class ReportStore {
public:
    static constexpr size_t MAX_REPORT_BYTES = 16 * 1024;
    static bool Add(db::Connection& db, const std::string& language, const std::string& body, std::int64_t now, int maxReports);
    static std::int64_t Count(db::Connection& db);
};

} // namespace quillora::server::game
