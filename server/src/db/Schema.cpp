#include "db/Schema.h"

#include <array>

#include "db/SqlDialect.h"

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
    // Progress and text-message history named by step, so story edits keep
    // them; the variables each chapter found when first started, for restarts.
    R"SQL(
ALTER TABLE progress ADD COLUMN step_name TEXT NOT NULL DEFAULT '';
ALTER TABLE progress ADD COLUMN trail TEXT NOT NULL DEFAULT '';
ALTER TABLE sms_history ADD COLUMN step_name TEXT NOT NULL DEFAULT '';
CREATE TABLE chapter_start_variables (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    chapter_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    value TEXT,
    PRIMARY KEY (avatar_id, chapter_id, name)
);
)SQL",
    // Replies of everything that spends or grants, under many idempotency keys per avatar.
    R"SQL(
CREATE TABLE request_replays (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    scope TEXT NOT NULL,
    idem_key TEXT NOT NULL,
    reply TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (avatar_id, scope, idem_key)
);
CREATE INDEX request_replays_age ON request_replays(avatar_id, created_at);
)SQL",
    // Dress-up: items bought, the outfit worn (one item per slot) and the rewarded videos
    // the advert network confirmed, each good for one discount.
    R"SQL(
CREATE TABLE dressup_owned (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    item_id INTEGER NOT NULL,
    price_paid INTEGER NOT NULL,
    currency TEXT NOT NULL,
    bought_at INTEGER NOT NULL,
    PRIMARY KEY (avatar_id, item_id)
);
CREATE TABLE dressup_worn (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    category_key TEXT NOT NULL,
    item_id INTEGER NOT NULL,
    PRIMARY KEY (avatar_id, category_key)
);
CREATE TABLE rewarded_grants (
    transaction_id TEXT PRIMARY KEY,
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    placement TEXT NOT NULL,
    granted_at INTEGER NOT NULL,
    used_at INTEGER
);
CREATE INDEX rewarded_grants_avatar ON rewarded_grants(avatar_id, placement, granted_at);
)SQL",
    // Contact requests and reports of the support screen.
    R"SQL(
CREATE TABLE contact_messages (
    id INTEGER PRIMARY KEY,
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    kind TEXT NOT NULL,
    email TEXT NOT NULL,
    message TEXT NOT NULL,
    client_version TEXT NOT NULL,
    platform TEXT NOT NULL,
    device TEXT NOT NULL,
    os TEXT NOT NULL,
    language TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX contact_messages_avatar ON contact_messages(avatar_id, created_at);
)SQL",
    // Free-energy rewards: the daily calendar, the day's packs, the coins chest, recorded
    // rewarded-video grants and the once-only install rewards of promoted games.
    R"SQL(
CREATE TABLE reward_calendar (
    avatar_id INTEGER PRIMARY KEY REFERENCES avatars(id),
    streak INTEGER NOT NULL,
    last_day INTEGER NOT NULL,
    claimed_at INTEGER NOT NULL
);
CREATE TABLE reward_free_pa (
    avatar_id INTEGER PRIMARY KEY REFERENCES avatars(id),
    day INTEGER NOT NULL,
    opened INTEGER NOT NULL
);
CREATE TABLE reward_coins_chest (
    avatar_id INTEGER PRIMARY KEY REFERENCES avatars(id),
    next_at INTEGER NOT NULL
);
CREATE TABLE reward_video_grants (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    day INTEGER NOT NULL,
    number INTEGER NOT NULL,
    placement TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    used_at INTEGER,
    PRIMARY KEY (avatar_id, day, number)
);
CREATE TABLE incentive_claims (
    avatar_id INTEGER NOT NULL REFERENCES avatars(id),
    game_id INTEGER NOT NULL,
    claimed_at INTEGER NOT NULL,
    PRIMARY KEY (avatar_id, game_id)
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
    // One record of rewarded videos for the shop and the free-energy screen: the advert
    // network's signed confirmations in rewarded_grants; the client-reported grants go.
    R"SQL(
DROP TABLE reward_video_grants;
CREATE INDEX rewarded_grants_day ON rewarded_grants(avatar_id, granted_at);
)SQL",
};

} // namespace

namespace {

// Runs before the first migration on PostgreSQL: what SQLite has built in.
// The ICU collation compares case-insensitively (for every script, not only
// ASCII) and still backs a UNIQUE index.
const char* POSTGRES_PREAMBLE = R"SQL(
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'quillora_nocase') THEN
    CREATE COLLATION quillora_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
  END IF;
END $$;
)SQL";

// Any number, the same in every process: it keeps two servers starting at
// once on one PostgreSQL database from migrating it together.
constexpr const char* POSTGRES_MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7301554)";

int StoredVersion(Connection::Session& session)
{
    auto q = session.Prepare("SELECT version FROM schema_version");
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

} // namespace

int Schema::Version(Connection& connection, std::string& error)
{
    auto session = connection.Lock();
    if (!session.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        error = session.LastError();
        return -1;
    }
    return StoredVersion(session);
}

bool Schema::Migrate(Connection& connection, std::string& error, int* from)
{
    const Dialect dialect = connection.Kind();
    auto session = connection.Lock();
    if (!session.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        error = session.LastError();
        return false;
    }
    if (!session.Begin() || (dialect == Dialect::Postgres && !session.Prepare(POSTGRES_MIGRATION_LOCK).Step() && session.Failed())) {
        error = "cannot lock the schema: " + session.LastError();
        return false;
    }
    int version = StoredVersion(session);
    if (from)
        *from = version;
    if (version > CURRENT_VERSION) {
        error = "database schema version " + std::to_string(version) + " is newer than this server (" + std::to_string(CURRENT_VERSION) +
            "): run the newer server, or restore a backup made for this one";
        return false;
    }
    if (version == 0 && dialect == Dialect::Postgres && !session.Exec(POSTGRES_PREAMBLE)) {
        error = "PostgreSQL set-up failed: " + session.LastError();
        return false;
    }
    // All steps in one transaction: a failed step leaves the database as it was.
    for (int v = version; v < CURRENT_VERSION; ++v) {
        if (!session.Exec(SqlDialect::Migration(dialect, MIGRATIONS[static_cast<size_t>(v)]))) {
            error = "migration to version " + std::to_string(v + 1) + " failed: " + session.LastError();
            return false;
        }
    }
    if (version != CURRENT_VERSION &&
        (!session.Exec("DELETE FROM schema_version") ||
            !session.Prepare("INSERT INTO schema_version(version) VALUES (?)").Bind(1, std::int64_t(CURRENT_VERSION)).Run())) {
        error = "cannot record the schema version: " + session.LastError();
        return false;
    }
    if (!session.Commit()) {
        error = "migration failed: " + session.LastError();
        return false;
    }
    return true;
}

} // namespace quillora::server::db
