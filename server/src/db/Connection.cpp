#include "db/Connection.h"

#include <chrono>
#include <iostream>

#include "db/PostgresBackend.h"
#include "db/SqliteBackend.h"

namespace quillora::server::db {

namespace {
std::int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void PooledConnection::RecordFailure(const char* what)
{
    failed = true;
    lastError = std::string(what) + ": " + backend->ErrorMessage();
    std::cerr << "database " << lastError << "\n";
}

bool Connection::IsPostgresAddress(const std::string& address)
{
    return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Connection> Connection::Open(const std::string& address, const Options& options, std::string& error)
{
    std::unique_ptr<Connection> c(new Connection());
    c->dialect_ = IsPostgresAddress(address) ? Dialect::Postgres : Dialect::Sqlite;
    const int size = options.poolSize < 1 ? 1 : options.poolSize;
    const bool sqliteFile = c->dialect_ == Dialect::Sqlite && !address.empty() && address != ":memory:" && address.rfind("file:", 0) != 0;
    if (sqliteFile && options.checkpointIntervalMs > 0) {
        c->checkpointer_ = WalCheckpointer::Start(address, options.checkpointIntervalMs, c->writeMutex_, error);
        if (!c->checkpointer_)
            return nullptr;
    }
    auto open = [&]() -> std::unique_ptr<PooledConnection> {
        std::unique_ptr<BackendConnection> backend;
        if (c->dialect_ == Dialect::Postgres)
            backend = PostgresBackend::Open(address, error);
        else
            backend = SqliteBackend::Open(address, error);
        if (!backend)
            return nullptr;
        // The checkpoint thread keeps the log short; a connection steps in only when it falls
        // far behind. After a restart of the log its file is cut back to a bounded size.
        if (c->checkpointer_ &&
            !backend->Exec(
                "PRAGMA wal_autocheckpoint=" + std::to_string(WalCheckpointer::SAFETY_PAGES) + "; PRAGMA journal_size_limit=67108864")) {
            error = "database " + address + ": " + backend->ErrorMessage();
            return nullptr;
        }
        auto pooled = std::make_unique<PooledConnection>();
        pooled->backend = std::move(backend);
        pooled->owner = c.get();
        return pooled;
    };
    for (int i = 0; i < size; ++i) {
        auto pooled = open();
        if (!pooled)
            return nullptr;
        c->free_.push_back(pooled.get());
        c->all_.push_back(std::move(pooled));
    }
    if (sqliteFile && !(c->writer_ = open()))
        return nullptr;
    return c;
}

Connection::~Connection() = default;

Connection::Session Connection::Lock()
{
    return Session(*this);
}

PooledConnection* Connection::Acquire()
{
    std::unique_lock<std::mutex> lock(poolMutex_);
    poolFree_.wait(lock, [this] { return !free_.empty(); });
    PooledConnection* c = free_.back();
    free_.pop_back();
    return c;
}

void Connection::Release(PooledConnection* c)
{
    {
        std::lock_guard<std::mutex> lock(poolMutex_);
        free_.push_back(c);
    }
    poolFree_.notify_one();
}

Connection::Session::Session(Connection& c) : owner_(&c), conn_(c.Acquire())
{
    conn_->failed = false;
    conn_->lastError.clear();
}

Connection::Session::Session(Session&& other) noexcept
    : owner_(other.owner_), conn_(other.conn_), writeLock_(std::move(other.writeLock_)), inTransaction_(other.inTransaction_),
      onWriter_(other.onWriter_)
{
    other.conn_ = nullptr;
    other.inTransaction_ = false;
    other.onWriter_ = false;
}

Connection::Session::~Session()
{
    if (!conn_)
        return;
    // A handler that returns early without committing leaves nothing behind.
    Rollback();
    // The writer connection is not the pool's; the write lock goes with writeLock_.
    if (!onWriter_)
        owner_->Release(conn_);
}

Statement Connection::Session::Prepare(const std::string& sql)
{
    BackendStatement* stmt = conn_->backend->Cached(sql);
    if (!stmt)
        conn_->RecordFailure("prepare");
    return Statement(*conn_, stmt);
}

bool Connection::Session::Exec(const std::string& sql)
{
    const auto t0 = NowNanos();
    bool ok = conn_->backend->Exec(sql);
    owner_->AddStatementTime(NowNanos() - t0);
    if (!ok)
        conn_->RecordFailure("exec");
    return ok;
}

std::int64_t Connection::Session::LastInsertId() const
{
    return conn_->backend->LastInsertId();
}

int Connection::Session::Changes() const
{
    return conn_->backend->Changes();
}

bool Connection::Session::Failed() const
{
    return conn_->failed;
}

const std::string& Connection::Session::LastError() const
{
    return conn_->lastError;
}

bool Connection::Session::Begin()
{
    if (inTransaction_)
        return true;
    if (owner_->dialect_ == Dialect::Sqlite && !writeLock_.owns_lock()) {
        writeLock_ = std::unique_lock<std::mutex>(owner_->writeMutex_);
        // Move to the writer connection, unless a statement of this request still uses ours.
        if (owner_->writer_ && conn_->liveStatements == 0) {
            owner_->Release(conn_);
            conn_ = owner_->writer_.get();
            conn_->lastError.clear();
            onWriter_ = true;
        }
    }
    conn_->failed = false;
    const auto t0 = NowNanos();
    inTransaction_ = conn_->backend->BeginWrite();
    owner_->AddStatementTime(NowNanos() - t0);
    if (!inTransaction_) {
        conn_->RecordFailure("begin");
        LeaveWriter();
    }
    return inTransaction_;
}

void Connection::Session::LeaveWriter()
{
    if (onWriter_) {
        if (conn_->liveStatements > 0)
            return; // kept, with the lock, until the statement or the session ends
        const bool failed = conn_->failed;
        std::string error = std::move(conn_->lastError);
        conn_->lastError.clear();
        writeLock_.unlock();
        conn_ = owner_->Acquire();
        conn_->failed = failed;
        conn_->lastError = std::move(error);
        onWriter_ = false;
        return;
    }
    // Writers wait only for the transaction, not for the rest of the request.
    if (writeLock_.owns_lock())
        writeLock_.unlock();
}

void Connection::Session::EndTransaction(const char* sql)
{
    const auto t0 = NowNanos();
    bool ok = conn_->backend->Exec(sql);
    owner_->AddStatementTime(NowNanos() - t0);
    if (!ok)
        conn_->RecordFailure(sql);
    inTransaction_ = false;
}

bool Connection::Session::Commit()
{
    if (!inTransaction_)
        return false;
    if (conn_->failed) {
        EndTransaction("ROLLBACK");
        LeaveWriter();
        return false;
    }
    EndTransaction("COMMIT");
    if (conn_->failed) {
        // A failed COMMIT leaves SQLite's transaction open; PostgreSQL has already ended it.
        conn_->backend->Exec("ROLLBACK");
        LeaveWriter();
        return false;
    }
    LeaveWriter();
    if (owner_->checkpointer_)
        owner_->checkpointer_->NoteCommit();
    return true;
}

void Connection::Session::Rollback()
{
    if (!inTransaction_)
        return;
    bool failed = conn_->failed;
    std::string error = conn_->lastError;
    EndTransaction("ROLLBACK");
    conn_->failed = failed;
    conn_->lastError = error;
    LeaveWriter();
}

} // namespace quillora::server::db
