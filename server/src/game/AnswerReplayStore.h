#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/Connection.h"
#include "game/Reply.h"

namespace quillora::server::game {

// The last answer of each avatar under the client's idempotency key. A client that did not
// hear our answer sends the same request again with the same key; it must get the same
// answer back, not a second step of the story.
class AnswerReplayStore {
public:
    static constexpr size_t MAX_KEY_LENGTH = 128;

    // Printable ASCII without blanks, at most MAX_KEY_LENGTH; other keys are ignored.
    static bool ValidKey(const std::string& key);
    // The stored answer when `key` is the avatar's last one.
    static std::optional<Reply> Find(db::Connection::Session& s, std::int64_t avatarId, const std::string& key);
    // Replaces the avatar's last answer.
    static bool Save(db::Connection::Session& s, std::int64_t avatarId, const std::string& key, const Reply& reply);
};

} // namespace quillora::server::game
