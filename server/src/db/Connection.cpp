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
    for (int i = 0; i < size; ++i) {
        std::unique_ptr<BackendConnection> backend;
        if (c->dialect_ == Dialect::Postgres)
            backend = PostgresBackend::Open(address, error);
        else
            backend = SqliteBackend::Open(address, error);
        if (!backend)
            return nullptr;
        auto pooled = std::make_unique<PooledConnection>();
        pooled->backend = std::move(backend);
        pooled->owner = c.get();
        c->free_.push_back(pooled.get());
        c->all_.push_back(std::move(pooled));
    }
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
    : owner_(other.owner_), conn_(other.conn_), writeLock_(std::move(other.writeLock_)), inTransaction_(other.inTransaction_)
{
    other.conn_ = nullptr;
    other.inTransaction_ = false;
}

Connection::Session::~Session()
{
    if (!conn_)
        return;
    // A handler that returns early without committing leaves nothing behind.
    Rollback();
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
    conn_->failed = false;
    if (owner_->dialect_ == Dialect::Sqlite && !writeLock_.owns_lock())
        writeLock_ = std::unique_lock<std::mutex>(owner_->writeMutex_);
    const auto t0 = NowNanos();
    inTransaction_ = conn_->backend->BeginWrite();
    owner_->AddStatementTime(NowNanos() - t0);
    if (!inTransaction_) {
        conn_->RecordFailure("begin");
        if (writeLock_.owns_lock())
            writeLock_.unlock();
    }
    return inTransaction_;
}

void Connection::Session::EndTransaction(const char* sql)
{
    const auto t0 = NowNanos();
    bool ok = conn_->backend->Exec(sql);
    owner_->AddStatementTime(NowNanos() - t0);
    if (!ok)
        conn_->RecordFailure(sql);
    inTransaction_ = false;
    // Writers wait only for the transaction, not for the rest of the request.
    if (writeLock_.owns_lock())
        writeLock_.unlock();
}

bool Connection::Session::Commit()
{
    if (!inTransaction_)
        return false;
    if (conn_->failed) {
        EndTransaction("ROLLBACK");
        return false;
    }
    EndTransaction("COMMIT");
    if (conn_->failed) {
        // A failed COMMIT leaves SQLite's transaction open; PostgreSQL has already ended it.
        conn_->backend->Exec("ROLLBACK");
        return false;
    }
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
}

} // namespace quillora::server::db
