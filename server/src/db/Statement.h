#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillora::server::db {

class BackendStatement;
struct PooledConnection;

// One use of a cached prepared statement. Parameters are bound by position
// (1-based); the statement is reset when this object goes away so the cache
// can hand it out again.
class Statement {
public:
    Statement(PooledConnection& connection, BackendStatement* stmt);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    ~Statement();

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
    Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
    Statement& BindNull(int index);

    // Advances to the next row; false at the end or on failure (the
    // connection then records the failure so the transaction rolls back).
    bool Step();
    // Runs a statement that returns no rows.
    bool Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    PooledConnection* connection_;
    BackendStatement* stmt_;
};

} // namespace quillora::server::db
