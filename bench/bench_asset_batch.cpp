// Downloading a chapter's 40 pictures into the asset cache: one batch (parallel transfers)
// against the same files fetched one after another. The loopback server can add a fixed
// delay before each answer, standing in for a phone network's round trip.
// Run on two cores: taskset -c 0,1 ./bench_asset_batch
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cache/AssetCache.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Paths.h"

namespace {

using Quillora::Helpers::Asset;
using Quillora::Helpers::AssetCache;

// Measures how long 40 pictures take to reach the asset cache, as one batch and one by one. A
// single World, built on first use and shared by both benchmarks, holds a loopback HTTP server
// with the pictures, a scene and the cache, with a temporary folder as data directory. Each
// benchmark sets the server's delay, clears the cache outside the timed part, enqueues downloads
// with a callback, and drains the main-thread queue until the callback sets its flag. The server
// gives each connection its own thread, so answers overlap as far as the client opens parallel
// connections.
constexpr int kPictures = 40;

// The smallest HTTP/1.1 file server that keeps connections alive: "GET /<n>.png" answers
// picture n. A thread per connection; enough for a benchmark on loopback.
class LoopbackServer {
public:
    // The socket is bound and listening before the constructor returns, so Url() has a real port
    // at once. The thread starts last, in the body, when members declared after acceptor_, such as
    // mutex_ and workers_, already exist.
    explicit LoopbackServer(std::vector<std::string> bodies) : bodies_(std::move(bodies)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it
        // chose.
        addr.sin_port = 0;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 128);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LoopbackServer() {
        // The order matters. Shutdown wakes the blocked accept, and once the acceptor is joined no
        // connection can be added. Taking mutex_ before that join could deadlock, since AcceptLoop
        // needs it to store a connection it has just accepted. Shutting the connections down then
        // ends each blocked recv, so the workers return and can be joined before their thread
        // objects are destroyed.
        stopping_ = true;
        ::shutdown(listenFd_, SHUT_RDWR);
        ::close(listenFd_);
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
        for (auto& t : workers_) t.join();
    }
    std::string Url(int n) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::to_string(n) + ".png";
    }
    std::atomic<int> delayMs{0};

private:
    void AcceptLoop() {
        while (!stopping_) {
            int fd = ::accept(listenFd_, nullptr, nullptr);
            // A negative result is also how the destructor's shutdown ends this loop.
            if (fd < 0) return;
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::lock_guard lock(mutex_);
            connections_.push_back(fd);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }
    void Serve(int fd) {
        std::string in;
        char buf[4096];
        for (;;) {
            size_t end;
            // One recv may bring part of a request or more than one, so bytes gather in `in` until
            // the blank line that ends the headers. Anything after it stays for the next round.
            while ((end = in.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    ::close(fd);
                    return;
                }
                in.append(buf, static_cast<size_t>(n));
            }
            std::string head = in.substr(0, end);
            in.erase(0, end + 4);
            size_t slash = head.find('/');
            // For "GET /12.png HTTP/1.1" atoi starts after the first slash and stops at the dot,
            // giving 12. No slash gives -1 and so a 404, while a name without leading digits gives
            // 0, the first picture.
            int n = slash == std::string::npos ? -1 : std::atoi(head.c_str() + slash + 1);
            // The sleep holds up only this connection; requests on other connections wait out
            // their delay at the same time.
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
            std::string out;
            if (n >= 0 && n < static_cast<int>(bodies_.size())) {
                out = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                      std::to_string(bodies_[n].size()) + "\r\n\r\n" + bodies_[n];
            } else {
                out = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            }
            for (size_t sent = 0; sent < out.size();) {
                // send may take only part of a large answer, hence the loop. MSG_NOSIGNAL turns a
                // closed peer into an error return, where SIGPIPE would otherwise end the whole
                // benchmark.
                ssize_t w = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (w <= 0) {
                    ::close(fd);
                    return;
                }
                sent += static_cast<size_t>(w);
            }
        }
    }

    std::vector<std::string> bodies_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    // Guards connections_ and workers_, which the acceptor fills and the destructor walks.
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
};

// Chapter pictures of a realistic weight: 256x256 PNGs with noise, about 260 KB each.
std::vector<std::string> Pictures() {
    std::vector<std::string> out;
    // The fixed seed gives the same pictures on each run. Random bytes hardly compress, so a PNG
    // stays near its raw 256 * 256 * 4 = 262,144 bytes.
    std::mt19937 rng(7);
    for (int i = 0; i < kPictures; ++i) {
        Platform::Bitmap bmp(256, 256);
        for (auto& b : bmp.rgba) b = static_cast<uint8_t>(rng());
        auto png = Platform::ImageCodec::EncodePng(bmp);
        out.emplace_back(png->begin(), png->end());
    }
    return out;
}

struct World {
    World() : server(Pictures()) {
        Platform::SetLogLevel(Platform::LogLevel::Warning);
        // The process id keeps two simultaneous runs out of each other's folder, which the
        // destructor deletes.
        dir = std::filesystem::temp_directory_path() / ("quillora-bench-cache-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Platform::Paths::SetDataDir(dir);
        scene.MakeCurrent();
        cache = AssetCache::Create(scene.CreateRoot("GameManager"));
    }
    ~World() {
        // The client is shut down while the server and the scene still exist, as members are
        // destroyed only after this body.
        Platform::HttpClient::Instance().Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static World& Get() {
        static World w;
        return w;
    }
    void PumpUntil(const bool& done) {
        // `done` is a plain bool, so the callback that sets it has to run on this thread, inside
        // Drain. The sleep comes only after an empty drain, so a run of queued results is handled
        // without pauses.
        while (!done)
            if (Platform::MainThreadQueue::Instance().Drain() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    std::filesystem::path dir;
    LoopbackServer server;
    Platform::Scene scene;
    AssetCache* cache = nullptr;
};

void BM_BatchOf40(benchmark::State& state) {
    World& w = World::Get();
    w.server.delayMs = static_cast<int>(state.range(0));
    std::map<std::string, Asset> files;
    for (int i = 0; i < kPictures; ++i) {
        Asset a;
        a.srcUrl = w.server.Url(i);
        files["tok-" + std::to_string(i)] = a;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later iterations could find the files already cached and measure no
        // transfer.
        w.cache->ClearAllCache();
        state.ResumeTiming();
        // The callback refers to these two locals, so the iteration must not end before PumpUntil
        // has seen `done`.
        bool done = false, ok = false;
        w.cache->EnqueueResAndWait(files, [&](bool result) {
            ok = result;
            done = true;
        });
        w.PumpUntil(done);
        if (!ok) state.SkipWithError("batch failed");
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

void BM_OneAfterAnother40(benchmark::State& state) {
    World& w = World::Get();
    w.server.delayMs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.cache->ClearAllCache();
        state.ResumeTiming();
        // The next picture is requested only after the last one is finished, so the delay adds up:
        // at 20 ms, at least 40 * 20 = 800 ms per iteration.
        for (int i = 0; i < kPictures; ++i) {
            bool done = false, ok = false;
            w.cache->EnqueueOneResAndWait("tok-" + std::to_string(i), w.server.Url(i), [&](bool result) {
                ok = result;
                done = true;
            });
            w.PumpUntil(done);
            if (!ok) state.SkipWithError("download failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

// Argument: the server's delay before each answer, in milliseconds.
BENCHMARK(BM_BatchOf40)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is reported because waiting for the server costs this thread hardly any CPU time.
BENCHMARK(BM_OneAfterAnother40)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
