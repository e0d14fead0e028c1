#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "db/Backend.h"

struct sqlite3;

namespace quillora::server::db {

// A SQLite connection in WAL mode: readers on other connections see the last
// commit while one writer works.
class SqliteBackend : public BackendConnection {
public:
    // `error` names the file when it cannot be opened.
    static std::unique_ptr<SqliteBackend> Open(const std::string& path, std::string& error);
    ~SqliteBackend() override;

    Dialect Kind() const override { return Dialect::Sqlite; }
    BackendStatement* Cached(const std::string& sql) override;
    bool Exec(const std::string& sql) override;
    std::int64_t LastInsertId() override;
    int Changes() override;
    std::string ErrorMessage() const override;
    bool BeginWrite() override;

    sqlite3* Handle() const { return db_; }

private:
    explicit SqliteBackend(sqlite3* db) : db_(db) { }
    bool RunCached(const std::string& sql);

    sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<BackendStatement>> cache_;
    std::string execError_;
};

} // namespace quillora::server::db
