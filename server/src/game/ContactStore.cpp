/*
 * Files support messages in contact_messages and counts them. Add does not test the rate limit
 * itself, so a caller has to compare CountSince with RATE_LIMIT first. Both run in the caller's
 * session, while Count takes its own lock.
 */
#include "game/ContactStore.h"

namespace quillora::server::game {

// The bound is exclusive: with `since` 1000, a message filed at 1000 is not counted and one filed
// at 1001 is.
int ContactStore::CountSince(db::Connection::Session& s, std::int64_t avatarId, std::int64_t since)
{
    auto q = s.Prepare("SELECT COUNT(*) FROM contact_messages WHERE avatar_id = ? AND created_at > ?");
    q.Bind(1, avatarId).Bind(2, since);
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

bool ContactStore::Add(db::Connection::Session& s, const ContactMessage& m, std::int64_t now)
{
    // Ids are given here rather than by the database, which numbers rows differently on each
    // engine; the session's lock serialises writers.
    std::int64_t id = 1;
    {
        auto q = s.Prepare("SELECT COALESCE(MAX(id), 0) + 1 FROM contact_messages");
        if (q.Step())
            id = q.Int(0);
    }
    const bool ok = s.Prepare("INSERT INTO contact_messages(id, avatar_id, kind, email, message, client_version, platform, "
                              "device, os, language, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .Bind(1, id)
                        .Bind(2, m.avatarId)
                        .Bind(3, m.kind)
                        .Bind(4, m.email)
                        .Bind(5, m.message)
                        .Bind(6, m.clientVersion)
                        .Bind(7, m.platform)
                        .Bind(8, m.device)
                        .Bind(9, m.os)
                        .Bind(10, m.language)
                        .Bind(11, now)
                        .Run();
    if (!ok)
        return false;
    // Trims by id, not by time: after id 10001 the bound is 1, which leaves ids 2 to 10001, the
    // newest 10000. Up to id 10000 the bound is 0 or less and no row matches.
    return s.Prepare("DELETE FROM contact_messages WHERE id <= ?").Bind(1, id - MAX_STORED).Run();
}

std::int64_t ContactStore::Count(db::Connection& db)
{
    auto s = db.Lock();
    auto q = s.Prepare("SELECT COUNT(*) FROM contact_messages");
    return q.Step() ? q.Int(0) : 0;
}

} // namespace quillora::server::game
