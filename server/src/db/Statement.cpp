#include "db/Statement.h"

#include <sqlite3.h>

#include "db/Connection.h"

namespace quillora::server::db {

Statement::Statement(Connection& connection, sqlite3_stmt* stmt) : connection_(&connection), stmt_(stmt) {}

Statement::Statement(Statement&& other) noexcept : connection_(other.connection_), stmt_(other.stmt_)
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        connection_->RecordFailure("bind");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value)
{
    if (stmt_ && sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        connection_->RecordFailure("bind");
    return *this;
}

Statement& Statement::BindNull(int index)
{
    if (stmt_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        connection_->RecordFailure("bind");
    return *this;
}

bool Statement::Step()
{
    if (!stmt_)
        return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        connection_->RecordFailure("step");
    return false;
}

bool Statement::Run()
{
    if (!stmt_)
        return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    connection_->RecordFailure("run");
    return false;
}

std::int64_t Statement::Int(int column) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string Statement::Text(int column) const
{
    if (!stmt_)
        return {};
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool Statement::IsNull(int column) const
{
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

} // namespace quillora::server::db
