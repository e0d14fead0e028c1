#pragma once

#include <string>

#include "db/Backend.h"

namespace quillora::server::db {

// The stores and migrations are written once, in SQL both engines accept
// (SQLite's spelling where they differ); this is the one place that turns it
// into a backend's own dialect.
class SqlDialect {
public:
    // A statement of the stores: `?` placeholders become `$1, $2…` for PostgreSQL;
    // `FOR UPDATE` is dropped for SQLite, whose write transactions already
    // exclude every other writer.
    static std::string Statement(Dialect dialect, const std::string& sql);
    // A migration: SQLite column types and table options mapped to PostgreSQL's.
    static std::string Migration(Dialect dialect, const std::string& sql);
};

} // namespace quillora::server::db
