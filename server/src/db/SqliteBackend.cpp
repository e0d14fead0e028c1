#include "db/SqliteBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include "db/SqlDialect.h"

namespace quillora::server::db {

namespace {

class SqliteStatement : public BackendStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) { }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    bool BindInt(int index, std::int64_t value) override { return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }
    bool BindText(int index, std::string_view value) override
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before
        // the step.
        return sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool BindNull(int index) override { return sqlite3_bind_null(stmt_, index) == SQLITE_OK; }
    int Step() override
    {
        int rc = sqlite3_step(stmt_);
        // 1 means a row is ready, 0 means finished, and -1 covers everything else, including
        // SQLITE_BUSY once the timeout has run out.
        return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
    }
    std::int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const override
    {
        // The text is fetched before its byte count, because the fetch may convert the value and
        // change its length. SQL NULL gives a null pointer and so an empty string; IsNull tells
        // the two apart.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    void Reset() override
    {
        sqlite3_reset(stmt_);
        // sqlite3_reset keeps the old bindings, so without this the next use could run with values
        // left from the last one.
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_;
};

} // namespace

std::unique_ptr<SqliteBackend> SqliteBackend::Open(const std::string& path, std::string& error)
{
    // Password hashes and token digests live here: a new file is for this user's eyes only
    // (SQLite gives its -wal and -shm files the same permissions).
    if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
        // The mode counts only when the file is created here; an existing file keeps its
        // permissions.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out SQLite's own locking of the handle, so two threads must not use one
    // connection at the same time.
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open database " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
        // A failed open can still return a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(raw);
        return nullptr;
    }
    // From here the object owns the handle, so the early return below closes it as well.
    std::unique_ptr<SqliteBackend> c(new SqliteBackend(raw));
    // WAL keeps readers and the writer apart; NORMAL is durable across
    // crashes of the process and only loses the last commits on power loss.
    for (const char* pragma :
        {"PRAGMA busy_timeout=5000", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
        char* msg = nullptr;
        // busy_timeout is set first, so the switch to WAL already waits up to 5 seconds for a
        // lock.
        if (sqlite3_exec(raw, pragma, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = "database " + path + ": " + pragma + ": " + (msg ? msg : "failed");
            sqlite3_free(msg);
            return nullptr;
        }
    }
    return c;
}

SqliteBackend::~SqliteBackend()
{
    // Statements must be finalized first: sqlite3_close refuses to close a handle that still has
    // some.
    cache_.clear();
    sqlite3_close(db_);
}

BackendStatement* SqliteBackend::Cached(const std::string& sql)
{
    // The key is the SQL as the caller wrote it, so a hit skips the dialect translation too.
    if (auto it = cache_.find(sql); it != cache_.end())
        return it->second.get();
    // Clearing this lets ErrorMessage report a failed prepare from the handle instead of an older
    // Exec error.
    execError_.clear();
    const std::string text = SqlDialect::Statement(Dialect::Sqlite, sql);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    auto* raw = new SqliteStatement(stmt);
    cache_.emplace(sql, std::unique_ptr<BackendStatement>(raw));
    return raw;
}

bool SqliteBackend::Exec(const std::string& sql)
{
    // The statements that open and close every transaction are prepared once.
    if (sql == "COMMIT" || sql == "ROLLBACK")
        return RunCached(sql);
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        execError_ = msg ? msg : "exec failed";
        sqlite3_free(msg);
        return false;
    }
    execError_.clear();
    return true;
}

std::int64_t SqliteBackend::LastInsertId()
{
    return sqlite3_last_insert_rowid(db_);
}

int SqliteBackend::Changes()
{
    return sqlite3_changes(db_);
}

std::string SqliteBackend::ErrorMessage() const
{
    return execError_.empty() ? sqlite3_errmsg(db_) : execError_;
}

bool SqliteBackend::RunCached(const std::string& sql)
{
    BackendStatement* stmt = Cached(sql);
    if (!stmt) {
        execError_ = sqlite3_errmsg(db_);
        return false;
    }
    const bool ok = stmt->Step() >= 0;
    if (!ok)
        execError_ = sqlite3_errmsg(db_); // before the reset, which may change it
    stmt->Reset();
    if (ok)
        execError_.clear();
    return ok;
}

bool SqliteBackend::BeginWrite()
{
    // IMMEDIATE takes the write lock at the start, so a transaction that reads first cannot fail
    // later when moving up from a read lock.
    return RunCached("BEGIN IMMEDIATE");
}

} // namespace quillora::server::db
