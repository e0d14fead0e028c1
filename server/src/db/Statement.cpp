/*
 * Wraps a backend statement for one use: bind, step, read columns, then reset on destruction.
 * Failures are not thrown but recorded on the pooled connection, so calls can be chained and the
 * outcome checked at commit. Without a backend statement, binds do nothing, steps return false and
 * columns read as 0, empty or NULL.
 */
#include "db/Statement.h"

#include <chrono>

#include "db/Connection.h"

namespace quillora::server::db {

namespace {
// Times one step into the database's total.
class Timed {
public:
    explicit Timed(PooledConnection& c) : c_(c), t0_(std::chrono::steady_clock::now()) { }
    // Adding the time in the destructor covers each return path of Step and Run, failures
    // included.
    ~Timed()
    {
        c_.owner->AddStatementTime(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0_).count());
    }

private:
    PooledConnection& c_;
    std::chrono::steady_clock::time_point t0_;
};
} // namespace

Statement::Statement(PooledConnection& connection, BackendStatement* stmt) : connection_(&connection), stmt_(stmt)
{
    ++connection_->liveStatements;
}

Statement::Statement(Statement&& other) noexcept : connection_(other.connection_), stmt_(other.stmt_)
{
    // The emptied source neither resets the statement nor lowers liveStatements, so the pair still
    // counts as one use.
    other.stmt_ = nullptr;
    other.connection_ = nullptr;
}

Statement::~Statement()
{
    if (stmt_)
        stmt_->Reset();
    if (connection_)
        --connection_->liveStatements;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (stmt_ && !stmt_->BindInt(index, value))
        connection_->RecordFailure("bind");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value)
{
    if (stmt_ && !stmt_->BindText(index, value))
        connection_->RecordFailure("bind");
    return *this;
}

Statement& Statement::BindNull(int index)
{
    if (stmt_ && !stmt_->BindNull(index))
        connection_->RecordFailure("bind");
    return *this;
}

bool Statement::Step()
{
    if (!stmt_)
        return false;
    Timed timed(*connection_);
    int rc = stmt_->Step();
    if (rc < 0)
        connection_->RecordFailure("step");
    // Both the end of the rows (0) and a failure (-1) give false; only the recorded failure tells
    // them apart.
    return rc == 1;
}

bool Statement::Run()
{
    if (!stmt_)
        return false;
    Timed timed(*connection_);
    // Steps just once; a result of 1, a row, also counts as success and the row is left unread.
    if (stmt_->Step() >= 0)
        return true;
    connection_->RecordFailure("run");
    return false;
}

std::int64_t Statement::Int(int column) const
{
    return stmt_ ? stmt_->Int(column) : 0;
}

std::string Statement::Text(int column) const
{
    return stmt_ ? stmt_->Text(column) : std::string();
}

bool Statement::IsNull(int column) const
{
    return !stmt_ || stmt_->IsNull(column);
}

} // namespace quillora::server::db
