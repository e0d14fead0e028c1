#pragma once

#include <string>

namespace quillora::server::db {

// An online, consistent copy of a SQLite database taken with SQLite's backup
// API while servers keep writing to it (WAL lets the copy read one snapshot
// without stopping them). The copy appears under `target` only once complete,
// readable by its owner alone.
class Backup {
public:
    static bool Copy(const std::string& source, const std::string& target, std::string& error);
};

} // namespace quillora::server::db
