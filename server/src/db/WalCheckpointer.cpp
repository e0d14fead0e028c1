#include "db/WalCheckpointer.h"

#include <chrono>
#include <iostream>

#include <sqlite3.h>

#include "db/SqliteBackend.h"

namespace quillora::server::db {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::string& path, int intervalMs, std::mutex& writers, std::string& error)
{
    auto db = SqliteBackend::Open(path, error);
    if (!db)
        return nullptr;
    // The one checkpoint that waits, for readers still on the old log, does so with every writer
    // held: never long. A long reader (a backup) only puts the restart off to a later round.
    if (!db->Exec("PRAGMA busy_timeout=50")) {
        error = "database " + path + ": " + db->ErrorMessage();
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(std::move(db), intervalMs, writers));
}

WalCheckpointer::WalCheckpointer(std::unique_ptr<SqliteBackend> db, int intervalMs, std::mutex& writers)
    : db_(std::move(db)), intervalMs_(intervalMs), writers_(writers)
{
    thread_ = std::thread([this] { Work(); });
}

WalCheckpointer::~WalCheckpointer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WalCheckpointer::Work()
{
    long seen = 0;
    auto last = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(intervalMs_), [this] { return stopping_; });
        if (stopping_)
            break;
        // A checkpoint that copies anything ends with an fdatasync: run one for a batch of
        // commits, or at the latest a second after the first of a few.
        const long commits = commits_.load(std::memory_order_relaxed);
        if (commits == seen)
            continue;
        const auto now = std::chrono::steady_clock::now();
        if (commits - seen < BATCH_COMMITS && now - last < std::chrono::seconds(1))
            continue;
        seen = commits;
        last = now;
        lock.unlock();
        if (Checkpoint(SQLITE_CHECKPOINT_PASSIVE) > RESTART_PAGES) {
            // Most of the log is copied now; the rest is quick to copy with the writers held,
            // and once the readers of the old log are done the next writer starts it afresh.
            std::lock_guard hold(writers_);
            Checkpoint(SQLITE_CHECKPOINT_RESTART);
        }
        lock.lock();
    }
}

int WalCheckpointer::Checkpoint(int mode)
{
    int logPages = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_->Handle(), nullptr, mode, &logPages, &copied);
    runs_.fetch_add(1);
    // Busy means another checkpoint was running, or a reader stayed on the old log: the next
    // round catches up.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        std::cerr << "database checkpoint: " << sqlite3_errmsg(db_->Handle()) << "\n";
        return -1;
    }
    return logPages;
}

} // namespace quillora::server::db
