#pragma once

#include <cstdint>
#include <string>

#include "db/Connection.h"

namespace quillora::server::game {

// Rewarded videos the advert network confirmed to this server, each usable once. A
// discount or a reward asked for "because a video was watched" (the dress-up discount, the
// free-energy claims) is given only against one of these, never on the client's word alone.
class RewardedGrantStore {
public:
    using Session = db::Connection::Session;

    // False when the transaction was recorded before (a replayed callback).
    static bool Record(Session& s, const std::string& transactionId, std::int64_t avatarId, const std::string& placement, std::int64_t now);
    // Marks the oldest unused grant of the placement that is younger than `lifetime`
    // seconds as used; false when there is none.
    static bool Consume(Session& s, std::int64_t avatarId, const std::string& placement, std::int64_t now, std::int64_t lifetime);
    // Whether Consume would find a grant.
    static bool Waiting(Session& s, std::int64_t avatarId, const std::string& placement, std::int64_t now, std::int64_t lifetime);
    // Grants recorded for the avatar in [from, to), every placement (the daily cap).
    static int CountBetween(Session& s, std::int64_t avatarId, std::int64_t from, std::int64_t to);
};

} // namespace quillora::server::game
