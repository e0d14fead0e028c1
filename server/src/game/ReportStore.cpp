#include "game/ReportStore.h"

namespace quillora::server::game {

bool ReportStore::Add(db::Connection& db, const std::string& language, const std::string& body, std::int64_t now, int maxReports)
{
    auto s = db.Lock();
    s.Begin();
    s.Prepare("INSERT INTO error_reports(created_at, language, body) VALUES (?, ?, ?)").Bind(1, now).Bind(2, language).Bind(3, body).Run();
    s.Prepare("DELETE FROM error_reports WHERE id <= (SELECT MAX(id) FROM error_reports) - ?").Bind(1, std::int64_t(maxReports)).Run();
    return s.Commit();
}

std::int64_t ReportStore::Count(db::Connection& db)
{
    auto s = db.Lock();
    auto q = s.Prepare("SELECT COUNT(*) FROM error_reports");
    return q.Step() ? q.Int(0) : 0;
}

} // namespace quillora::server::game
