/*
 * Adds a report and trims the table in one transaction, first by number of reports and then by
 * total body length. The other two methods only read the current totals.
 */
#include "game/ReportStore.h"

namespace quillora::server::game {

bool ReportStore::Add(
    db::Connection& db, const std::string& language, const std::string& body, std::int64_t now, int maxReports, std::int64_t maxTotalBytes)
{
    auto s = db.Lock();
    s.Begin();
    s.Prepare("INSERT INTO error_reports(created_at, language, body) VALUES (?, ?, ?)").Bind(1, now).Bind(2, language).Bind(3, body).Run();
    // Counts by id, not by rows: with a highest id of 1050 and a limit of 1000, ids up to 50 go.
    s.Prepare("DELETE FROM error_reports WHERE id <= (SELECT MAX(id) FROM error_reports) - ?").Bind(1, std::int64_t(maxReports)).Run();
    // Past the byte cap the oldest reports go, newest kept.
    std::int64_t total = 0;
    {
        auto q = s.Prepare("SELECT COALESCE(SUM(LENGTH(body)), 0) FROM error_reports");
        total = q.Step() ? q.Int(0) : 0;
    }
    if (total > maxTotalBytes) {
        std::int64_t kept = 0, cutoff = -1;
        {
            // Walks from the newest report back, adding lengths until the cap is crossed. With a
            // cap of 100 and lengths 40, 50 and 30, the sum reaches 120 at the third, so that one
            // and all older ones go.
            auto q = s.Prepare("SELECT id, LENGTH(body) FROM error_reports ORDER BY id DESC");
            while (q.Step()) {
                kept += q.Int(1);
                if (kept > maxTotalBytes) {
                    cutoff = q.Int(0);
                    break;
                }
            }
        }
        if (cutoff >= 0)
            s.Prepare("DELETE FROM error_reports WHERE id <= ?").Bind(1, cutoff).Run();
    }
    return s.Commit();
}

std::int64_t ReportStore::Count(db::Connection& db)
{
    auto s = db.Lock();
    auto q = s.Prepare("SELECT COUNT(*) FROM error_reports");
    return q.Step() ? q.Int(0) : 0;
}

std::int64_t ReportStore::TotalBytes(db::Connection& db)
{
    auto s = db.Lock();
    auto q = s.Prepare("SELECT COALESCE(SUM(LENGTH(body)), 0) FROM error_reports");
    return q.Step() ? q.Int(0) : 0;
}

} // namespace quillora::server::game
