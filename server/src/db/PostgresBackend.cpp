/*
 * Runs the stores' SQL on PostgreSQL through libpq. The backend translates and prepares each SQL
 * text once, then keeps a statement object for it; that object holds bound values as text,
 * executes on the first Step and serves rows from the stored result. Statements report errors and
 * row counts back to the backend that owns them, so they must not outlive it. Reset has to come
 * between two uses of a cached statement.
 */
#include "db/PostgresBackend.h"

#include <cstdlib>
#include <libpq-fe.h>
#include <optional>
#include <vector>

#include "db/SqlDialect.h"

namespace quillora::server::db {

namespace {

std::string Trimmed(const char* message)
{
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// An empty result_ means not executed yet. Values bound while a result is held have no effect
// until Reset, which also clears the values, so the order is Reset, bind, Step.
class PostgresStatement : public BackendStatement {
public:
    PostgresStatement(PostgresBackend& owner, std::string name, int params)
        : owner_(owner), name_(std::move(name)), values_(static_cast<size_t>(params))
    {
    }
    ~PostgresStatement() override { Clear(); }

    bool BindInt(int index, std::int64_t value) override { return Set(index, std::to_string(value)); }
    bool BindText(int index, std::string_view value) override { return Set(index, std::string(value)); }
    bool BindNull(int index) override { return Set(index, std::nullopt); }

    int Step() override
    {
        // The first call executes and fetches the whole result; later calls only move row_. With
        // two rows, row_ goes from -1 to 0 and 1, returning 1 each time, then to 2, returning 0.
        if (!result_) {
            std::vector<const char*> params;
            params.reserve(values_.size());
            // A parameter never bound is sent as SQL NULL, the same as one set by BindNull.
            for (const auto& v : values_)
                params.push_back(v ? v->c_str() : nullptr);
            result_ = PQexecPrepared(owner_.Handle(), name_.c_str(), static_cast<int>(params.size()), params.data(), nullptr, nullptr, 0);
            auto status = PQresultStatus(result_);
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                owner_.SetError(Trimmed(PQresultErrorMessage(result_)));
                PQclear(result_);
                result_ = nullptr;
                failed_ = true;
                return -1;
            }
            // libpq gives the count as text, such as "3" after an update of three rows, and an
            // empty string for commands without one. A SELECT reports its row count too, so it
            // also replaces the stored number.
            const char* tuples = PQcmdTuples(result_);
            owner_.SetChanges(tuples && *tuples ? std::atoi(tuples) : 0);
            row_ = -1;
            rows_ = PQntuples(result_);
        }
        if (failed_)
            return -1;
        return ++row_ < rows_ ? 1 : 0;
    }
    std::int64_t Int(int column) const override
    {
        if (!Valid(column))
            return 0;
        const char* v = PQgetvalue(result_, row_, column);
        // PostgreSQL sends booleans as "t" or "f". "f" needs no case, since strtoll finds no
        // digits and gives 0; a NULL arrives as an empty string and gives 0 too, so only IsNull
        // tells them apart.
        if (v[0] == 't' && v[1] == 0)
            return 1; // a boolean column
        return std::strtoll(v, nullptr, 10);
    }
    std::string Text(int column) const override
    {
        if (!Valid(column))
            return {};
        return std::string(PQgetvalue(result_, row_, column), static_cast<size_t>(PQgetlength(result_, row_, column)));
    }
    bool IsNull(int column) const override { return !Valid(column) || PQgetisnull(result_, row_, column); }
    void Reset() override
    {
        Clear();
        for (auto& v : values_)
            v.reset();
    }

private:
    bool Set(int index, std::optional<std::string> value)
    {
        if (index < 1 || static_cast<size_t>(index) > values_.size())
            return false;
        // Parameters count from 1 and the vector from 0, so parameter 1 lands in slot 0.
        values_[static_cast<size_t>(index - 1)] = std::move(value);
        return true;
    }
    // False before the first row, after the last one and for unknown columns; the readers then
    // return 0, an empty string or null instead of asking libpq.
    bool Valid(int column) const { return result_ && row_ >= 0 && row_ < rows_ && column >= 0 && column < PQnfields(result_); }
    void Clear()
    {
        if (result_)
            PQclear(result_);
        result_ = nullptr;
        failed_ = false;
        row_ = -1;
        rows_ = 0;
    }

    PostgresBackend& owner_;
    std::string name_;
    std::vector<std::optional<std::string>> values_;
    pg_result* result_ = nullptr;
    bool failed_ = false;
    int row_ = -1;
    int rows_ = 0;
};

} // namespace

std::unique_ptr<PostgresBackend> PostgresBackend::Open(const std::string& address, std::string& error)
{
    pg_conn* conn = PQconnectdb(address.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // libpq's message names host and port, never the password.
        error = "cannot open PostgreSQL database: " + Trimmed(conn ? PQerrorMessage(conn) : "out of memory");
        // PQfinish is needed even after a failed connect, because the object still holds memory;
        // it ignores null.
        PQfinish(conn);
        return nullptr;
    }
    std::unique_ptr<PostgresBackend> c(new PostgresBackend(conn));
    if (!c->Exec("SET client_min_messages = warning")) {
        error = "PostgreSQL: " + c->error_;
        return nullptr;
    }
    return c;
}

PostgresBackend::~PostgresBackend()
{
    // The statements refer back to this object and hold results, so they go before the connection.
    cache_.clear();
    PQfinish(conn_);
}

BackendStatement* PostgresBackend::Cached(const std::string& sql)
{
    if (auto it = cache_.find(sql); it != cache_.end())
        return it->second.get();
    const std::string text = SqlDialect::Statement(Dialect::Postgres, sql);
    // The first statement is named q1, the next q2. Entries are not removed one by one, so a name
    // in use does not come up again; a failed prepare adds no entry and its name is reused.
    std::string name = std::to_string(cache_.size() + 1);
    name.insert(name.begin(), 'q');
    pg_result* r = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        error_ = Trimmed(PQresultErrorMessage(r)) + " in: " + text;
        PQclear(r);
        return nullptr;
    }
    PQclear(r);
    // PQprepare does not report the number of parameters, so the server is asked. It sizes the
    // value list, and binding beyond it returns false.
    r = PQdescribePrepared(conn_, name.c_str());
    int params = PQresultStatus(r) == PGRES_COMMAND_OK ? PQnparams(r) : 0;
    PQclear(r);
    auto* raw = new PostgresStatement(*this, name, params);
    cache_.emplace(sql, std::unique_ptr<BackendStatement>(raw));
    return raw;
}

bool PostgresBackend::Exec(const std::string& sql)
{
    // Unlike Cached, this sends the text untranslated, so it must already be PostgreSQL's dialect.
    // Several statements may be joined by semicolons; the first error stops the rest. An empty
    // string counts as a failure, and the count behind Changes stays as it was.
    pg_result* r = PQexec(conn_, sql.c_str());
    auto status = PQresultStatus(r);
    bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        error_ = Trimmed(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

std::int64_t PostgresBackend::LastInsertId()
{
    // The value the last identity column handed out in this session.
    pg_result* r = PQexec(conn_, "SELECT lastval()");
    std::int64_t id = 0;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        id = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
    PQclear(r);
    return id;
}

int PostgresBackend::Changes()
{
    return changes_;
}

bool PostgresBackend::BeginWrite()
{
    // Read committed: every statement sees the latest commits, and the stores
    // lock the avatar's row (SELECT ... FOR UPDATE) before reading its state,
    // so two processes serving one player take turns.
    return Exec("BEGIN");
}

} // namespace quillora::server::db
