#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "db/Statement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillora::server::db {

// One SQLite connection in WAL mode shared by every request thread. Access
// is serialised by `Lock()`: one writer at a time is all SQLite allows anyway,
// and a single connection avoids the busy-wait back-off between connections,
// which costs milliseconds per collision.
class Connection {
public:
    static std::unique_ptr<Connection> Open(const std::string& path, std::string& error);
    ~Connection();

    class Session;
    Session Lock();

    // Used by Statement.
    void RecordFailure(const char* what);

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3_stmt* Cached(const std::string& sql);

    sqlite3* db_;
    std::mutex mutex_;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    bool failed_ = false;
    std::string lastError_;

    friend class Session;
};

// Holds the connection's lock. All statements of one request run inside one
// Session, usually inside one transaction.
class Connection::Session {
public:
    explicit Session(Connection& c) : connection_(&c), lock_(c.mutex_) { c.failed_ = false; }

    Statement Prepare(const std::string& sql);
    bool Exec(const std::string& sql);
    std::int64_t LastInsertId() const;
    int Changes() const;

    bool Begin();
    // Commits when no statement failed since Begin; otherwise rolls back.
    bool Commit();
    void Rollback();
    bool Failed() const { return connection_->failed_; }
    const std::string& LastError() const { return connection_->lastError_; }

private:
    Connection* connection_;
    std::unique_lock<std::mutex> lock_;
    bool inTransaction_ = false;

public:
    ~Session();
    Session(Session&&) = default;
};

} // namespace quillora::server::db
