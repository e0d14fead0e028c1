#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "db/Connection.h"

namespace quillora::server::testing::sqlite_writer_test {
namespace {

namespace fs = std::filesystem;

class SqliteWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
            ("quillora-writer-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<db::Connection> Open(int checkpointMs = 50)
    {
        db::Connection::Options options;
        options.poolSize = 4;
        options.checkpointIntervalMs = checkpointMs;
        std::string error;
        auto db = db::Connection::Open(Path(), options, error);
        EXPECT_TRUE(db) << error;
        auto s = db->Lock();
        s.Begin();
        s.Exec("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, body TEXT)");
        EXPECT_TRUE(s.Commit());
        return db;
    }
    std::string Path() const { return (dir_ / "w.db").string(); }
    std::int64_t Rows(db::Connection& db)
    {
        auto s = db.Lock();
        auto q = s.Prepare("SELECT count(*) FROM t");
        return q.Step() ? q.Int(0) : -1;
    }

    fs::path dir_;
};

// Four writers make 16,000 commits (64 MB of log at least) while a reader reads on and on.
// With readers always about, a log that is only ever checkpointed passively, as SQLite does
// by itself, is never started afresh and holds all of it; the checkpoint thread restarts it,
// and every row is kept.
TEST_F(SqliteWriterTest, SteadyWritersKeepTheLogShortAndLoseNothing)
{
    auto db = Open();
    constexpr int WRITERS = 4;
    constexpr int COMMITS = 4000;
    const std::string body(1000, 'x');
    std::atomic<bool> done {false};
    std::atomic<int> readFailures {0};
    // Point reads, as the server's are: the newest row, which never goes away once seen.
    std::thread reader([&] {
        std::int64_t last = 0;
        while (!done.load()) {
            auto s = db->Lock();
            auto q = s.Prepare("SELECT max(id) FROM t");
            const std::int64_t newest = q.Step() ? q.Int(0) : -1;
            if (newest < last)
                ++readFailures;
            last = newest;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w)
        writers.emplace_back([&] {
            for (int i = 0; i < COMMITS; ++i) {
                auto s = db->Lock();
                s.Begin();
                s.Prepare("INSERT INTO t (body) VALUES (?)").Bind(1, body).Run();
                EXPECT_TRUE(s.Commit()) << s.LastError();
            }
        });
    for (auto& t : writers)
        t.join();
    done = true;
    reader.join();
    EXPECT_EQ(readFailures.load(), 0);
    EXPECT_EQ(Rows(*db), WRITERS * COMMITS);
    const auto wal = fs::file_size(Path() + "-wal");
    EXPECT_LT(wal, 40u * 1024 * 1024) << "the log was never started afresh";

    db.reset(); // the last connection to close copies the rest back
    auto again = Open();
    EXPECT_EQ(Rows(*again), WRITERS * COMMITS);
    auto s = again->Lock();
    auto check = s.Prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
}

// Write transactions move to the one writer connection, which must never split a request's
// work: a statement prepared before Begin and used inside the transaction belongs to it, and
// is undone with it.
TEST_F(SqliteWriterTest, AStatementHeldAcrossBeginStaysInTheTransaction)
{
    auto db = Open();
    {
        auto s = db->Lock();
        auto insert = s.Prepare("INSERT INTO t (body) VALUES (?)");
        s.Begin();
        insert.Bind(1, "held").Run();
        s.Rollback();
    }
    EXPECT_EQ(Rows(*db), 0);
    {
        auto s = db->Lock();
        s.Begin();
        s.Prepare("INSERT INTO t (body) VALUES ('moved')").Run();
        ASSERT_TRUE(s.Commit());
        // After the commit the session reads on as before.
        auto q = s.Prepare("SELECT body FROM t");
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.Text(0), "moved");
    }
}

// A failed transaction says why after its session has left the writer connection, and
// leaves the writer usable for the next request.
TEST_F(SqliteWriterTest, AFailureIsReportedAfterTheTransactionAndTheWriterGoesOn)
{
    for (int checkpointMs : {50, 0}) {
        SCOPED_TRACE(checkpointMs ? "own checkpoint thread" : "checkpoints by the committing connection");
        auto db = Open(checkpointMs);
        {
            auto s = db->Lock();
            s.Begin();
            s.Prepare("INSERT INTO missing (x) VALUES (1)").Run();
            EXPECT_FALSE(s.Commit());
            EXPECT_TRUE(s.Failed());
            EXPECT_NE(s.LastError().find("missing"), std::string::npos) << s.LastError();
        }
        {
            auto s = db->Lock();
            s.Begin();
            s.Prepare("INSERT INTO t (body) VALUES ('after')").Run();
            EXPECT_TRUE(s.Commit()) << s.LastError();
            EXPECT_FALSE(s.Failed());
        }
        db.reset();
        fs::remove(Path());
        fs::remove(Path() + "-wal");
        fs::remove(Path() + "-shm");
    }
}

} // namespace
} // namespace quillora::server::testing::sqlite_writer_test
