#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillora::server::db {

enum class Dialect { Sqlite, Postgres };

// One prepared statement of one backend connection. Parameters are 1-based,
// columns 0-based; `Step` returns 1 for a row, 0 at the end, -1 on failure.
class BackendStatement {
public:
    virtual ~BackendStatement() = default;
    virtual bool BindInt(int index, std::int64_t value) = 0;
    virtual bool BindText(int index, std::string_view value) = 0;
    virtual bool BindNull(int index) = 0;
    virtual int Step() = 0;
    virtual std::int64_t Int(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    virtual bool IsNull(int column) const = 0;
    // Ready for the next use: rows dropped, parameters cleared.
    virtual void Reset() = 0;
};

// One physical database connection. Statements are cached by their SQL text
// (as the stores write it; the backend translates it to its own dialect).
class BackendConnection {
public:
    virtual ~BackendConnection() = default;
    virtual Dialect Kind() const = 0;
    // Null when the statement does not prepare; ErrorMessage() tells why.
    virtual BackendStatement* Cached(const std::string& sql) = 0;
    // Runs one or more statements that return no rows.
    virtual bool Exec(const std::string& sql) = 0;
    virtual std::int64_t LastInsertId() = 0;
    virtual int Changes() = 0;
    virtual std::string ErrorMessage() const = 0;
    // A write transaction: excludes other writers of the same rows until it ends.
    virtual bool BeginWrite() = 0;
};

} // namespace quillora::server::db
