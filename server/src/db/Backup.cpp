/*
 * Copies a live SQLite database into a temporary file next to the target, then renames it into
 * place. Each failure returns false with a message in error, and the target name is not touched
 * before the final rename.
 */
#include "db/Backup.h"

#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>

namespace quillora::server::db {

namespace fs = std::filesystem;

namespace {
// Closes its database on every return path; sqlite3_close accepts null, so a handle that was never
// opened or already closed is fine.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close(db); }
};
} // namespace

bool Backup::Copy(const std::string& source, const std::string& target, std::string& error)
{
    if (!fs::exists(source)) {
        error = "database " + source + " does not exist";
        return false;
    }
    Handle from;
    if (sqlite3_open_v2(source.c_str(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot open database " + source + ": " + sqlite3_errmsg(from.db);
        return false;
    }
    sqlite3_busy_timeout(from.db, 5000);
    const std::string partial = target + ".partial";
    std::error_code ec;
    fs::remove(partial, ec);
    // Masks out group and other permissions while SQLite creates the file, so 0644 would become
    // 0600. The mask belongs to the whole process, hence the restore right after the open.
    const mode_t old = umask(0077);
    Handle to;
    int rc = sqlite3_open_v2(partial.c_str(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    umask(old);
    if (rc != SQLITE_OK) {
        error = "cannot create " + partial + ": " + sqlite3_errmsg(to.db);
        return false;
    }
    sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!b) {
        error = std::string("backup cannot start: ") + sqlite3_errmsg(to.db);
        return false;
    }
    // One step copies every page under one read transaction: a consistent snapshot.
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        error = std::string("backup failed: ") + sqlite3_errstr(rc);
        fs::remove(partial, ec);
        return false;
    }
    // The copy is a plain rollback-journal file: one file, ready to open anywhere.
    sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(to.db);
    // Closed before the rename so SQLite is done with the file; null keeps the destructor from
    // closing it twice.
    to.db = nullptr;
    fs::rename(partial, target, ec);
    if (ec) {
        error = "cannot move the copy to " + target + ": " + ec.message();
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace quillora::server::db
