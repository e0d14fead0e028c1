#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/Connection.h"
#include "game/Reply.h"

namespace quillora::server::game {

// Replies of requests that change what a player has (answers, restarts, rewards, purchases,
// renames), kept under the client's idempotency key. A client that did not hear our reply sends
// the same request again with the same key and gets the same reply back, with nothing spent or
// granted a second time. Many keys are kept per avatar, so an older retry arriving late is
// recognised too.
//
// Use, inside the request's transaction and after the player is known:
//   if (auto r = ReplayStore::Find(s, avatarId, scope, req.idempotencyKey)) { s.Commit(); return *r; }
//   ... spend or grant ...
//   ReplayStore::Save(s, avatarId, scope, req.idempotencyKey, reply, now);   // before Commit
// `scope` names the operation and its target ("restart:3"), so one key never answers another request.
class ReplayStore {
public:
    static constexpr size_t MAX_KEY_LENGTH = 128;
    // Keys are kept this long and at most this many per avatar.
    static constexpr std::int64_t RETENTION_SECONDS = 7 * 24 * 3600;
    static constexpr int MAX_KEYS_PER_AVATAR = 200;

    // Printable ASCII without blanks, at most MAX_KEY_LENGTH; other keys are ignored.
    static bool ValidKey(const std::string& key);
    // The stored reply of `key` in `scope`; none for an empty key.
    static std::optional<Reply> Find(db::Connection::Session& s, std::int64_t avatarId, const std::string& scope, const std::string& key);
    // Stores the reply (nothing for an empty key) and forgets keys past the retention.
    static bool Save(db::Connection::Session& s, std::int64_t avatarId, const std::string& scope, const std::string& key,
        const Reply& reply, std::int64_t now);
    // The same with the reply already written by Serialize, which may run
    // before the transaction so that writers wait less.
    static bool SaveText(db::Connection::Session& s, std::int64_t avatarId, const std::string& scope, const std::string& key,
        const std::string& reply, std::int64_t now);
    static std::string Serialize(const Reply& reply);
};

} // namespace quillora::server::game
