#include "db/Schema.h"

#include <array>

namespace quillora::server::db {

namespace {

// Never edit a migration once released: add a new one.
const std::array<const char*, Schema::CURRENT_VERSION> MIGRATIONS = {
    R"SQL(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    guest INTEGER NOT NULL,
    device_key TEXT UNIQUE,
    ad_id TEXT NOT NULL DEFAULT '',
    udid TEXT NOT NULL DEFAULT '',
    device_id TEXT NOT NULL DEFAULT '',
    game_center_id TEXT NOT NULL DEFAULT '',
    email TEXT UNIQUE COLLATE NOCASE,
    password_hash TEXT,
    username TEXT NOT NULL DEFAULT '',
    state INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE TABLE tokens (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX tokens_user ON tokens(user_id);
CREATE TABLE avatars (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL UNIQUE REFERENCES users(id),
    energy_daily INTEGER NOT NULL,
    energy_premium INTEGER NOT NULL,
    coins INTEGER NOT NULL,
    chapter_id INTEGER NOT NULL,
    refill_day INTEGER NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE progress (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    chapter_id INTEGER NOT NULL,
    step INTEGER NOT NULL,
    completed INTEGER NOT NULL DEFAULT 0,
    ever_completed INTEGER NOT NULL DEFAULT 0,
    reward_pending INTEGER NOT NULL DEFAULT 0,
    started_at INTEGER NOT NULL,
    completed_at INTEGER,
    PRIMARY KEY (avatar_id, chapter_id)
) WITHOUT ROWID;
CREATE TABLE variables (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (avatar_id, name)
) WITHOUT ROWID;
CREATE TABLE sms_history (
    id INTEGER PRIMARY KEY,
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    chapter_id INTEGER NOT NULL,
    npc_id INTEGER NOT NULL,
    step INTEGER NOT NULL,
    option INTEGER NOT NULL,
    typed TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE INDEX sms_history_npc ON sms_history(avatar_id, npc_id, id);
CREATE TABLE pictures (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    picture TEXT NOT NULL,
    chapter_id INTEGER NOT NULL,
    unlocked_at INTEGER NOT NULL,
    PRIMARY KEY (avatar_id, picture)
) WITHOUT ROWID;
CREATE TABLE error_reports (
    id INTEGER PRIMARY KEY,
    created_at INTEGER NOT NULL,
    language TEXT NOT NULL,
    body TEXT NOT NULL
);
CREATE TABLE password_resets (
    user_id INTEGER PRIMARY KEY REFERENCES users(id),
    code_hash TEXT NOT NULL,
    expires_at INTEGER NOT NULL
);
)SQL",
    // The last answer of each avatar under the client's idempotency key.
    R"SQL(
CREATE TABLE answer_replays (
    avatar_id INTEGER PRIMARY KEY REFERENCES avatars(id),
    idem_key TEXT NOT NULL,
    reply TEXT NOT NULL
);
)SQL",
    // Social identities, mailed recovery codes with their wrong tries, and shared pictures.
    R"SQL(
CREATE TABLE social_identities (
    provider TEXT NOT NULL,
    social_id TEXT NOT NULL,
    user_id INTEGER NOT NULL REFERENCES users(id),
    created_at INTEGER NOT NULL,
    PRIMARY KEY (provider, social_id)
);
CREATE INDEX social_identities_user ON social_identities(user_id);
ALTER TABLE password_resets ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0;
CREATE TABLE shared_pictures (
    id TEXT PRIMARY KEY,
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    data TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX shared_pictures_avatar ON shared_pictures(avatar_id);
)SQL",
};

} // namespace

bool Schema::Migrate(Connection& connection, std::string& error)
{
    auto session = connection.Lock();
    if (!session.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        error = session.LastError();
        return false;
    }
    int version = 0;
    {
        auto q = session.Prepare("SELECT version FROM schema_version");
        if (q.Step())
            version = static_cast<int>(q.Int(0));
    }
    if (version > CURRENT_VERSION) {
        error = "database schema version " + std::to_string(version) + " is newer than this server (" +
                std::to_string(CURRENT_VERSION) + ")";
        return false;
    }
    for (int v = version; v < CURRENT_VERSION; ++v) {
        if (!session.Begin() || !session.Exec(MIGRATIONS[static_cast<size_t>(v)]) ||
            !session.Exec("DELETE FROM schema_version") ||
            !session.Prepare("INSERT INTO schema_version(version) VALUES (?)").Bind(1, std::int64_t(v + 1)).Run() ||
            !session.Commit()) {
            error = "migration to version " + std::to_string(v + 1) + " failed: " + session.LastError();
            session.Rollback();
            return false;
        }
    }
    return true;
}

} // namespace quillora::server::db
