/*
 * Shared ground for the cache tests: a real HTTP server on the loopback address and a fixture that
 * gives each test its own folders, scene, cache and clock. A test puts files on the server, hands
 * a map of assets to Start() or Run(), and the fixture pumps the main-thread queue so that the
 * cache's callbacks arrive and fill a BatchResult. The cache is configured through static hooks
 * and global paths, so SetUp() must set them before creating the cache and TearDown() must undo
 * them for the next test.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cache/AssetCache.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/device/DiskSpaceWatch.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/FileBytes.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Resources.h"

namespace CacheTest {

using Quillora::Helpers::AssetCache;
using Quillora::Helpers::DateTime;

// A small PNG of one colour, so each test file can be told apart after decoding.
inline std::string Png(uint8_t r, uint8_t g, uint8_t b, int w = 4, int h = 3) {
    Platform::Bitmap bmp(w, h, Platform::Color::RGBA8(r, g, b));
    auto bytes = Platform::ImageCodec::EncodePng(bmp);
    return std::string(bytes->begin(), bytes->end());
}

// A loopback file server on an ephemeral port. "/f/<path>" serves `files[path]` or 404;
// paths listed in `gated` wait until Open() before answering, so a test decides which
// download finishes last.
class FileServer {
public:
    FileServer() {
        // Sends small answers at once instead of letting TCP hold them back to merge them.
        server_.set_tcp_nodelay(true);
        // A gated request occupies its worker while it waits, so several workers are needed for
        // other downloads to overtake it. The server takes ownership of the pool.
        server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
        server_.Get(R"(/f/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string path = req.matches[1];
            {
                // A unique_lock, because the wait below has to release the mutex; otherwise Put(),
                // Open() and other requests would block behind a gated one.
                std::unique_lock lock(mutex_);
                // Counted before the gate and the lookup, so Hits() includes requests still
                // waiting and those answered with 404.
                ++hits_[path];
                if (gated_.count(path))
                    cv_.wait_for(lock, std::chrono::seconds(10), [this] { return open_ || stopping_; });
                // Looked up after the wait, so a Put() made while the request was held decides
                // what it receives.
                auto it = files_.find(path);
                if (it == files_.end()) {
                    res.status = 404;
                    res.set_content("not found", "text/plain");
                    return;
                }
                res.set_content(it->second, "application/octet-stream");
            }
        });
        // Binding happens before the thread starts, so the port is known here and Url() can use
        // it. The loop below then waits until the server is accepting requests.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FileServer() {
        {
            // Setting the flag under the mutex and then notifying releases handlers still held at
            // a gate. Without it, joining the thread could take up to the gate's ten-second limit.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/f/" + path;
    }
    void Put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(body);
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    // Affects requests that arrive from now on; one already past the check is not held.
    void Gate(const std::string& path) {
        std::lock_guard lock(mutex_);
        gated_.insert(path);
    }
    // Opens all gates together and for good: `open_` is never reset, so a later Gate() on the same
    // server has no effect.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        // Indexing adds a zero count for a path never requested, so even this query changes the
        // map and needs the lock.
        return hits_[path];
    }
    int TotalHits() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [p, c] : hits_) n += c;
        return n;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> hits_;
    std::set<std::string> gated_;
    bool open_ = false;
    bool stopping_ = false;
};

// Local 10:00 on a fixed day, so the times in tests read as a clock would.
inline DateTime LocalTime(int hour, int minute, int second = 0) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 1 May 2024.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime work out whether daylight saving applies, so the hour is right in any time zone.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// A fresh data folder, packaged-files folder, scene and cache per test, with a clock the
// test sets.
class CacheFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running side by side, and the counter separates
        // tests within one of them.
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("quillora-cache-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // A folder of the same name may remain from an earlier process that had this id.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        std::filesystem::create_directories(dir / "assets" / "StreamingAssets");
        Platform::Paths::SetDataDir(dir / "data");
        oldAssetsRoot = Platform::Resources::Root();
        Platform::Resources::SetRoot(dir / "assets");
        now = LocalTime(10, 0);
        // The lambda reads `now` at each call, so a test moves time by assigning to it, with no
        // need to set the clock again.
        AssetCache::SetClock([this] { return now; });
        AssetCache::errorReporter = [this](const std::string& m) { reports.push_back(m); };
        AssetCache::playExtraSoundClip = nullptr;
        Platform::DiskSpaceWatch::Reset();
        // Reports 2^40 bytes free, so the state of the real disk cannot influence a test.
        Platform::DiskSpaceWatch::freeSpaceQuery = [] { return std::optional<uint64_t>(1ull << 40); };
        Platform::DiskSpaceWatch::showDiskFullMessage = [this] { ++diskMessages; };
        scene = std::make_unique<Platform::Scene>();
        scene->MakeCurrent();
        root = scene->CreateRoot("GameManager");
        // Comes last, since creating the cache reads the index from the data folder set above.
        cache = AssetCache::Create(root);
        ASSERT_NE(cache, nullptr);
    }

    void TearDown() override {
        // The scene goes before the hooks are cleared, so anything destroyed with it still finds
        // them in place.
        scene.reset();
        // Closes the kept-alive connections, so the server stops at once instead of waiting them out.
        Platform::HttpClient::Instance().Shutdown();
        // Empties what the batches left in the global queue, so it cannot run during the next
        // test.
        Platform::MainThreadQueue::Instance().Drain();
        // The clock and the reporter capture `this` but are static, so they would outlive the
        // fixture they point to.
        AssetCache::SetClock(nullptr);
        AssetCache::errorReporter = nullptr;
        AssetCache::playExtraSoundClip = nullptr;
        Platform::DiskSpaceWatch::Reset();
        Platform::Resources::SetRoot(oldAssetsRoot);
        Platform::Paths::SetDataDir("");
        // With an error code, a folder that cannot be deleted does not throw and fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs the main-thread queue, as the frame loop does, until `done` holds.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        // Measured on the steady clock, because `now` stands still unless a test moves it.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested first, so one that already holds returns true without running
        // the queue. A pause follows only when the queue had nothing to run.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (Platform::MainThreadQueue::Instance().Drain() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Destroys the cache and builds a new one, as a restart of the game does.
    void Restart() {
        // The old cache must be gone before the new one reads the folder, hence the flush. What
        // was only in memory is lost, and pointers into the old cache, such as GetValue() results,
        // must not be used afterwards.
        Platform::GameObject::Destroy(cache->gameObject());
        scene->FlushDestroyed();
        cache = AssetCache::Create(root);
    }

    std::filesystem::path CacheDir() const { return dir / "data" / "res2"; }
    std::filesystem::path IndexFile() const { return CacheDir() / "cached_files"; }
    // A missing index and an empty one both give "", so tests that care about absence check the
    // path itself.
    std::string IndexText() const { return Platform::ReadFileBytes(IndexFile()).value_or(""); }
    void Package(const std::string& relPath, const std::string& bytes) {
        auto p = dir / "assets" / "StreamingAssets" / relPath;
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // Starts one batch and runs the queue until it finishes; the result of finishEvent.
    struct BatchResult {
        // A count rather than a flag, so a test can also notice a finish reported twice.
        int finishCalls = 0;
        bool ok = false;
        // True when the finish callback ran inside EnqueueResAndWait, meaning the batch had
        // nothing to wait for.
        bool finishedBeforeReturn = false;
        bool returned = false;
        std::vector<std::tuple<std::string, int, int>> progress;
    };
    std::shared_ptr<BatchResult> Start(const std::map<std::string, Quillora::Helpers::Asset>& files) {
        // Both callbacks share ownership of the result, so one that arrives after the test has
        // dropped it still has somewhere to write.
        auto r = std::make_shared<BatchResult>();
        cache->EnqueueResAndWait(
            files,
            [r](bool ok) {
                ++r->finishCalls;
                r->ok = ok;
                r->finishedBeforeReturn = !r->returned;
            },
            [r](const std::string& url, int done, int total) { r->progress.emplace_back(url, done, total); });
        // Set only after the call returns; a finish callback that runs later sees it and leaves
        // `finishedBeforeReturn` false.
        r->returned = true;
        return r;
    }
    std::shared_ptr<BatchResult> Run(const std::map<std::string, Quillora::Helpers::Asset>& files) {
        auto r = Start(files);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. On a
        // timeout the caller gets a result whose `ok` is still false.
        EXPECT_TRUE(Pump([&] { return r->finishCalls > 0; }));
        // Nothing may arrive after the finish.
        Platform::MainThreadQueue::Instance().Drain();
        return r;
    }
    static Quillora::Helpers::Asset A(std::string url, bool expirable = false, std::string force = "") {
        Quillora::Helpers::Asset a;
        a.srcUrl = std::move(url);
        a.isExpirable = expirable;
        a.forceLocalFileName = std::move(force);
        return a;
    }

    std::filesystem::path dir;
    std::filesystem::path oldAssetsRoot;
    // The time the cache sees; it changes only when a test assigns it.
    DateTime now;
    std::vector<std::string> reports;
    int diskMessages = 0;
    // Owns the object tree, so `root` and `cache` below are plain pointers that become invalid
    // once it is reset.
    std::unique_ptr<Platform::Scene> scene;
    Platform::GameObject* root = nullptr;
    AssetCache* cache = nullptr;
    // Constructed before SetUp() and destroyed after TearDown(), so it is running for as long as
    // the cache exists.
    FileServer server;
};

}  // namespace CacheTest
