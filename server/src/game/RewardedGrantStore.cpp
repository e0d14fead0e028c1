/*
 * Keeps one row per confirmed video in rewarded_grants and spends each row at most once. Record
 * inserts it under its transaction id, Consume stamps used_at on one unspent row, and Waiting runs
 * the same search without changing anything. Spent rows stay in the table, so CountBetween still
 * counts them.
 */
#include "game/RewardedGrantStore.h"

namespace quillora::server::game {

bool RewardedGrantStore::Record(
    Session& s, const std::string& transactionId, std::int64_t avatarId, const std::string& placement, std::int64_t now)
{
    // A repeated transaction id makes the insert a successful no-op, so only the changed row count
    // tells a new grant from a replay.
    bool ok = s.Prepare("INSERT INTO rewarded_grants(transaction_id, avatar_id, placement, granted_at) VALUES (?, ?, ?, ?) "
                        "ON CONFLICT (transaction_id) DO NOTHING")
                  .Bind(1, transactionId)
                  .Bind(2, avatarId)
                  .Bind(3, placement)
                  .Bind(4, now)
                  .Run();
    return ok && s.Changes() == 1;
}

bool RewardedGrantStore::Consume(Session& s, std::int64_t avatarId, const std::string& placement, std::int64_t now, std::int64_t lifetime)
{
    std::string transaction;
    {
        // With now 1000 and lifetime 300, a grant made at 701 still counts and one made at 700 has
        // lapsed. Oldest first spends the grant nearest to lapsing.
        auto q = s.Prepare("SELECT transaction_id FROM rewarded_grants WHERE avatar_id = ? AND placement = ? AND used_at IS NULL "
                           "AND granted_at > ? AND granted_at <= ? ORDER BY granted_at, transaction_id LIMIT 1");
        q.Bind(1, avatarId).Bind(2, placement).Bind(3, now - lifetime).Bind(4, now);
        if (!q.Step())
            return false;
        transaction = q.Text(0);
    }
    bool ok = s.Prepare("UPDATE rewarded_grants SET used_at = ? WHERE transaction_id = ? AND used_at IS NULL")
                  .Bind(1, now)
                  .Bind(2, transaction)
                  .Run();
    return ok && s.Changes() == 1;
}

bool RewardedGrantStore::Waiting(Session& s, std::int64_t avatarId, const std::string& placement, std::int64_t now, std::int64_t lifetime)
{
    // These conditions must match those in Consume, or the two would disagree about the same
    // grant.
    auto q = s.Prepare("SELECT 1 FROM rewarded_grants WHERE avatar_id = ? AND placement = ? AND used_at IS NULL "
                       "AND granted_at > ? AND granted_at <= ? LIMIT 1");
    q.Bind(1, avatarId).Bind(2, placement).Bind(3, now - lifetime).Bind(4, now);
    return q.Step();
}

int RewardedGrantStore::CountBetween(Session& s, std::int64_t avatarId, std::int64_t from, std::int64_t to)
{
    auto q = s.Prepare("SELECT COUNT(*) FROM rewarded_grants WHERE avatar_id = ? AND granted_at >= ? AND granted_at < ?");
    q.Bind(1, avatarId).Bind(2, from).Bind(3, to);
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

} // namespace quillora::server::game
