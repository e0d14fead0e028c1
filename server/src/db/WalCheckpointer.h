#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quillora::server::db {

class SqliteBackend;

// Copies a SQLite database's write-ahead log back into the database file on a thread of its
// own. Left to SQLite, the commit that fills the log does this itself, with an fdatasync,
// while it still holds the one write lock: every other writer waits on the disk. Here the
// request connections never checkpoint below a large safety bound, and this thread runs a
// passive checkpoint (which waits for no one) a few times a second while commits come in
// (at the latest a second after a quiet server's last few).
// Under steady writing such a checkpoint never catches the log's end, and the log only
// starts again from its beginning once it was copied entirely: so when it has grown past
// RESTART_PAGES, the thread copies the few frames written meanwhile while holding the
// writers' lock and waits briefly for readers of the old log, so the next writer starts
// it afresh.
class WalCheckpointer {
public:
    // Pages the log may reach before a committing connection checkpoints after all: only when
    // this thread falls far behind.
    static constexpr int SAFETY_PAGES = 16000;
    static constexpr int RESTART_PAGES = 2048;
    static constexpr long BATCH_COMMITS = 64;

    // Null, with `error` set, when the database cannot be opened for checkpoints. `writers`
    // is the lock every write transaction holds.
    static std::unique_ptr<WalCheckpointer> Start(const std::string& path, int intervalMs, std::mutex& writers, std::string& error);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // A commit happened: there is something to copy back.
    void NoteCommit() { commits_.fetch_add(1, std::memory_order_relaxed); }
    // Checkpoints run so far (for tests and metrics).
    long Runs() const { return runs_.load(); }

private:
    WalCheckpointer(std::unique_ptr<SqliteBackend> db, int intervalMs, std::mutex& writers);
    void Work();
    // Pages in the log after a checkpoint of that SQLite mode, -1 when it failed.
    int Checkpoint(int mode);

    std::unique_ptr<SqliteBackend> db_;
    int intervalMs_;
    std::mutex& writers_;
    std::atomic<long> commits_ {0};
    std::atomic<long> runs_ {0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quillora::server::db
