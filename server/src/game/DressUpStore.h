#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "db/Connection.h"

namespace quillora::server::game {

// Items an avatar bought and the outfit it wears, one worn item per slot (category key).
// Every call runs inside the caller's session so that one request is one transaction.
class DressUpStore {
public:
    using Session = db::Connection::Session;

    static std::set<int> OwnedItems(Session& s, std::int64_t avatarId);
    static bool Owns(Session& s, std::int64_t avatarId, int itemId);
    // False when the avatar owns the item already (nothing is changed then).
    static bool AddOwned(Session& s, std::int64_t avatarId, int itemId, int pricePaid, const std::string& currency, std::int64_t now);

    // Slot key -> item id; empty when the avatar never saved an outfit.
    static std::map<std::string, int> Worn(Session& s, std::int64_t avatarId);
    static bool ReplaceWorn(Session& s, std::int64_t avatarId, const std::map<std::string, int>& worn);
};

} // namespace quillora::server::game
