#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "db/Backend.h"

struct pg_conn;
struct pg_result;

namespace quillora::server::db {

// A PostgreSQL connection through libpq. Statements are prepared once per
// connection under generated names; values travel as text.
class PostgresBackend : public BackendConnection {
public:
    // `address` is a libpq connection URI (postgresql://...). `error` never
    // repeats the address's password.
    static std::unique_ptr<PostgresBackend> Open(const std::string& address, std::string& error);
    ~PostgresBackend() override;

    Dialect Kind() const override { return Dialect::Postgres; }
    BackendStatement* Cached(const std::string& sql) override;
    bool Exec(const std::string& sql) override;
    std::int64_t LastInsertId() override;
    int Changes() override;
    std::string ErrorMessage() const override { return error_; }
    bool BeginWrite() override;

    // Used by the statements.
    pg_conn* Handle() const { return conn_; }
    void SetError(const std::string& message) { error_ = message; }
    void SetChanges(int changes) { changes_ = changes; }

private:
    explicit PostgresBackend(pg_conn* conn) : conn_(conn) { }

    pg_conn* conn_;
    std::unordered_map<std::string, std::unique_ptr<BackendStatement>> cache_;
    std::string error_;
    int changes_ = 0;
};

} // namespace quillora::server::db
