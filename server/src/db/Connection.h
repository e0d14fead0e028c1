#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/Backend.h"
#include "db/Statement.h"
#include "db/WalCheckpointer.h"

namespace quillora::server::db {

struct PooledConnection;

// The database of the server: a pool of connections to SQLite (a file path) or
// PostgreSQL (a postgresql:// address). Each request leases one connection for
// its Session, so reads run side by side. Writers take turns: on SQLite behind
// one lock in this process (cheaper than SQLite's busy back-off, which costs
// milliseconds per collision); on PostgreSQL through row locks, so several
// processes can share one database.
class Connection {
public:
    struct Options {
        int poolSize = 8;
        // SQLite files: how often a thread of their own copies the log back into the
        // database (0: the committing connection does it, under the write lock).
        int checkpointIntervalMs = 50;
    };
    static std::unique_ptr<Connection> Open(const std::string& address, std::string& error) { return Open(address, Options(), error); }
    static std::unique_ptr<Connection> Open(const std::string& address, const Options& options, std::string& error);
    static bool IsPostgresAddress(const std::string& address);
    ~Connection();

    class Session;
    Session Lock();

    Dialect Kind() const { return dialect_; }
    // Time spent waiting for the database, summed over every statement.
    double StatementSeconds() const { return static_cast<double>(statementNanos_.load()) / 1e9; }
    void AddStatementTime(std::int64_t nanos) { statementNanos_.fetch_add(static_cast<std::uint64_t>(nanos), std::memory_order_relaxed); }

private:
    Connection() = default;
    PooledConnection* Acquire();
    void Release(PooledConnection* c);

    Dialect dialect_ = Dialect::Sqlite;
    std::vector<std::unique_ptr<PooledConnection>> all_;
    std::vector<PooledConnection*> free_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::mutex writeMutex_;
    std::atomic<std::uint64_t> statementNanos_ {0};
    // SQLite files: every write transaction runs on this one connection, so its page cache
    // stays valid from one transaction to the next (a connection that sees another's commit
    // drops its whole cache and reads every page again). Guarded by writeMutex_.
    std::unique_ptr<PooledConnection> writer_;
    std::unique_ptr<WalCheckpointer> checkpointer_;

    friend class Session;
};

// One request's lease of a connection. All statements of one request run
// inside one Session, usually inside one transaction.
class Connection::Session {
public:
    explicit Session(Connection& c);
    Session(Session&& other) noexcept;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    Statement Prepare(const std::string& sql);
    bool Exec(const std::string& sql);
    std::int64_t LastInsertId() const;
    int Changes() const;

    // A write transaction.
    bool Begin();
    // Commits when no statement failed since Begin; otherwise rolls back.
    bool Commit();
    void Rollback();
    bool Failed() const;
    const std::string& LastError() const;
    Dialect Kind() const { return owner_->dialect_; }

private:
    void EndTransaction(const char* sql);
    // Back from the writer connection to a pooled one, unless a statement still holds it.
    void LeaveWriter();

    Connection* owner_;
    PooledConnection* conn_;
    std::unique_lock<std::mutex> writeLock_;
    bool inTransaction_ = false;
    bool onWriter_ = false;
};

// What a lease carries besides the backend: the failure state of the
// current request, read by Commit.
struct PooledConnection {
    std::unique_ptr<BackendConnection> backend;
    Connection* owner = nullptr;
    bool failed = false;
    std::string lastError;
    int liveStatements = 0; // Statement objects using this connection now

    void RecordFailure(const char* what);
};

} // namespace quillora::server::db
