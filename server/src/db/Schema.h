#pragma once

#include <string>

#include "db/Connection.h"

namespace quillora::server::db {

// Brings a database up to the current schema version, one numbered migration
// after the other. Migrations are written in SQLite's SQL, kept to what both
// engines accept; SqlDialect maps types for PostgreSQL.
class Schema {
public:
    static constexpr int CURRENT_VERSION = 9;
    // Refuses a database newer than this program. `from` receives the version found.
    static bool Migrate(Connection& connection, std::string& error, int* from = nullptr);
    // The stored version (0 for a new database), or -1 with `error`.
    static int Version(Connection& connection, std::string& error);
};

} // namespace quillora::server::db
