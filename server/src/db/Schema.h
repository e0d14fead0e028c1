#pragma once

#include <string>

#include "db/Connection.h"

namespace quillora::server::db {

// Brings a database up to the current schema version, one numbered
// migration at a time, each in its own transaction.
class Schema {
public:
    static constexpr int CURRENT_VERSION = 3;
    static bool Migrate(Connection& connection, std::string& error);
};

} // namespace quillora::server::db
