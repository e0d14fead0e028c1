#include "PgTestDatabase.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <random>
#include <unistd.h>

namespace quillora::server::testing {

namespace {

bool Run(const std::string& cluster, const std::string& sql, std::string& error)
{
    PGconn* c = PQconnectdb(cluster.c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            error = PQresultErrorMessage(r);
        PQclear(r);
    } else {
        error = PQerrorMessage(c);
    }
    PQfinish(c);
    return ok;
}

// The address of another database of the same cluster: the path of the URI.
std::string WithDatabase(const std::string& cluster, const std::string& name)
{
    auto scheme = cluster.find("://");
    auto slash = cluster.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    auto query = cluster.find('?');
    std::string base = slash == std::string::npos ? cluster.substr(0, query) : cluster.substr(0, slash);
    return base + "/" + name + (query == std::string::npos ? "" : cluster.substr(query));
}

// When the whole binary runs on PostgreSQL without a cluster, every test is skipped.
class PostgresEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (PgTestDatabase::Selected() && PgTestDatabase::Cluster().empty())
            GTEST_SKIP() << "QUILLORA_TEST_PG is not set: run through scripts/with-postgres.sh";
    }
};
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

} // namespace

std::string PgTestDatabase::Cluster()
{
    const char* v = std::getenv("QUILLORA_TEST_PG");
    return v ? v : "";
}

bool PgTestDatabase::Selected()
{
    const char* v = std::getenv("QUILLORA_TEST_BACKEND");
    return v && std::string(v) == "postgresql";
}

PgTestDatabase::PgTestDatabase()
{
    static std::atomic<int> counter {0};
    std::random_device rd;
    name_ = "quillora_test_" + std::to_string(getpid()) + "_" + std::to_string(rd() % 1000000) + "_" + std::to_string(counter++);
    const std::string cluster = Cluster();
    if (cluster.empty()) {
        error_ = "QUILLORA_TEST_PG is not set";
        return;
    }
    if (Run(cluster, "CREATE DATABASE " + name_, error_))
        address_ = WithDatabase(cluster, name_);
}

PgTestDatabase::~PgTestDatabase()
{
    if (!address_.empty()) {
        std::string ignored;
        Run(Cluster(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)", ignored);
    }
}

} // namespace quillora::server::testing
