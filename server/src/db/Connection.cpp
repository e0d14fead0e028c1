/*
 * Opens a SQLite database and runs statements on it through sessions. A session takes its
 * statements from a cache keyed by SQL text, and failures set a flag on the connection that Begin
 * clears and Commit reads. A transaction therefore commits only if nothing in it was recorded as
 * failed, and one still open when its session ends is rolled back.
 */
#include "db/Connection.h"

#include <fcntl.h>
#include <iostream>
#include <sqlite3.h>
#include <unistd.h>

namespace quillora::server::db {

std::unique_ptr<Connection> Connection::Open(const std::string& path, std::string& error)
{
    // Password hashes and token digests live here: a new file is for this user's eyes only
    // (SQLite gives its -wal and -shm files the same permissions).
    if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
        // The mode counts only when this call creates the file; an existing one keeps its
        // permissions. A failure here is passed over because the SQLite open below reports its
        // own.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's own locking of the handle, so two threads must not use this
    // connection at the same time.
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        error = raw ? sqlite3_errmsg(raw) : "cannot open database";
        sqlite3_close(raw);
        return nullptr;
    }
    // From here the object owns the handle, so the early return in the loop closes it.
    std::unique_ptr<Connection> c(new Connection(raw));
    // WAL keeps readers and the writer apart; NORMAL is durable across
    // crashes of the process and only loses the last commits on power loss.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON",
                               "PRAGMA busy_timeout=5000"}) {
        char* msg = nullptr;
        if (sqlite3_exec(raw, pragma, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = std::string(pragma) + ": " + (msg ? msg : "failed");
            sqlite3_free(msg);
            return nullptr;
        }
    }
    return c;
}

Connection::~Connection()
{
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : cache_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

Connection::Session Connection::Lock()
{
    return Session(*this);
}

void Connection::RecordFailure(const char* what)
{
    failed_ = true;
    lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
    std::cerr << "database " << lastError_ << "\n";
}

sqlite3_stmt* Connection::Cached(const std::string& sql)
{
    // The cache keeps ownership and callers only borrow the pointer. The key is the exact text, so
    // values belong in parameters, or each value would add an entry.
    if (auto it = cache_.find(sql); it != cache_.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        RecordFailure("prepare");
        return nullptr;
    }
    cache_.emplace(sql, stmt);
    return stmt;
}

Statement Connection::Session::Prepare(const std::string& sql)
{
    return Statement(*connection_, connection_->Cached(sql));
}

bool Connection::Session::Exec(const std::string& sql)
{
    char* msg = nullptr;
    if (sqlite3_exec(connection_->db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        connection_->failed_ = true;
        connection_->lastError_ = msg ? msg : "exec failed";
        std::cerr << "database exec: " << connection_->lastError_ << "\n";
        sqlite3_free(msg);
        return false;
    }
    return true;
}

std::int64_t Connection::Session::LastInsertId() const
{
    return sqlite3_last_insert_rowid(connection_->db_);
}

int Connection::Session::Changes() const
{
    return sqlite3_changes(connection_->db_);
}

bool Connection::Session::Begin()
{
    // Cleared first, so an earlier request's failure cannot make this transaction roll back.
    connection_->failed_ = false;
    // IMMEDIATE takes the write lock now rather than at the first write, so waiting for another
    // writer happens here, before anything was read.
    inTransaction_ = Prepare("BEGIN IMMEDIATE").Run();
    return inTransaction_;
}

bool Connection::Session::Commit()
{
    if (!inTransaction_)
        return false;
    // Cleared before either outcome, so the destructor does not roll back a second time.
    inTransaction_ = false;
    if (connection_->failed_) {
        Prepare("ROLLBACK").Run();
        return false;
    }
    if (!Prepare("COMMIT").Run()) {
        // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
        Prepare("ROLLBACK").Run();
        return false;
    }
    return true;
}

void Connection::Session::Rollback()
{
    if (inTransaction_) {
        inTransaction_ = false;
        // Restored afterwards, so the ROLLBACK itself does not change whether the request counts
        // as failed.
        bool failed = connection_->failed_;
        Prepare("ROLLBACK").Run();
        connection_->failed_ = failed;
    }
}

Connection::Session::~Session()
{
    // A handler that returns early without committing leaves nothing behind.
    if (lock_.owns_lock())
        Rollback();
}

} // namespace quillora::server::db
