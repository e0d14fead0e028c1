#pragma once

#include <string>

namespace quillora::server::testing {

// A fresh, empty database in the throw-away PostgreSQL cluster named by
// QUILLORA_TEST_PG (scripts/with-postgres.sh starts one); dropped on destruction.
class PgTestDatabase {
public:
    // The cluster's address, empty when the tests run without one.
    static std::string Cluster();
    // The test binary's whole run uses PostgreSQL for TestServer when
    // QUILLORA_TEST_BACKEND=postgresql (ctest's second registration).
    static bool Selected();

    PgTestDatabase();
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const std::string& Address() const { return address_; }
    const std::string& Error() const { return error_; }

private:
    std::string name_;
    std::string address_;
    std::string error_;
};

} // namespace quillora::server::testing
