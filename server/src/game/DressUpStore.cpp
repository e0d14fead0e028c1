/*
 * Reads and writes two tables: dressup_owned, with a row for each bought item, and dressup_worn,
 * with a row for each filled slot. Nothing here begins or commits a transaction; the caller does,
 * and must not commit after a write has returned false. Ids are not checked against the catalogue,
 * so rows may name items it no longer has.
 */
#include "game/DressUpStore.h"

namespace quillora::server::game {

std::set<int> DressUpStore::OwnedItems(Session& s, std::int64_t avatarId)
{
    std::set<int> ids;
    auto q = s.Prepare("SELECT item_id FROM dressup_owned WHERE avatar_id = ?");
    q.Bind(1, avatarId);
    while (q.Step())
        ids.insert(static_cast<int>(q.Int(0)));
    return ids;
}

bool DressUpStore::Owns(Session& s, std::int64_t avatarId, int itemId)
{
    return s.Prepare("SELECT 1 FROM dressup_owned WHERE avatar_id = ? AND item_id = ?")
        .Bind(1, avatarId)
        .Bind(2, std::int64_t(itemId))
        .Step();
}

bool DressUpStore::AddOwned(Session& s, std::int64_t avatarId, int itemId, int pricePaid, const std::string& currency, std::int64_t now)
{
    // The key makes a second purchase of one item impossible even if two requests race.
    bool ok = s.Prepare("INSERT INTO dressup_owned(avatar_id, item_id, price_paid, currency, bought_at) VALUES (?, ?, ?, ?, ?) "
                        "ON CONFLICT (avatar_id, item_id) DO NOTHING")
                  .Bind(1, avatarId)
                  .Bind(2, std::int64_t(itemId))
                  .Bind(3, std::int64_t(pricePaid))
                  .Bind(4, currency)
                  .Bind(5, now)
                  .Run();
    // On a conflict the insert still succeeds but adds no row, so the change count tells a new
    // purchase (1) from a repeated one (0).
    return ok && s.Changes() == 1;
}

std::map<std::string, int> DressUpStore::Worn(Session& s, std::int64_t avatarId)
{
    std::map<std::string, int> worn;
    auto q = s.Prepare("SELECT category_key, item_id FROM dressup_worn WHERE avatar_id = ?");
    q.Bind(1, avatarId);
    while (q.Step())
        worn[q.Text(0)] = static_cast<int>(q.Int(1));
    return worn;
}

// The old rows go first, so that a slot missing from `worn` ends up empty instead of keeping its
// former item. A false return can come after the delete or after some of the inserts, which leaves
// the outfit incomplete within the transaction.
bool DressUpStore::ReplaceWorn(Session& s, std::int64_t avatarId, const std::map<std::string, int>& worn)
{
    if (!s.Prepare("DELETE FROM dressup_worn WHERE avatar_id = ?").Bind(1, avatarId).Run())
        return false;
    for (const auto& [key, item] : worn)
        if (!s.Prepare("INSERT INTO dressup_worn(avatar_id, category_key, item_id) VALUES (?, ?, ?)")
                 .Bind(1, avatarId)
                 .Bind(2, key)
                 .Bind(3, std::int64_t(item))
                 .Run())
            return false;
    return true;
}

} // namespace quillora::server::game
