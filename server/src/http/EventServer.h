#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "http/RequestParser.h"
#include "http/Router.h"
#include "http/WorkerPool.h"
#include "util/Cores.h"

namespace quillora::server::http {

struct EventServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free port
    int backlog = 1024;
    int workers = util::DefaultRequestThreads();
    // Event loops, each holding its share of the connections; 0: one per usable core.
    int loops = 0;
    // Requests known to be short and CPU-bound (a story step, a guest sign-in) run on the loop
    // that read them: no hand-over to another thread and back. Everything else goes to a pool.
    std::function<bool(const httplib::Request&)> inlineLane;
    // Requests that may wait on something slow (password hashing) run on their own few
    // threads so they never hold the workers every other player needs.
    int slowWorkers = 4;
    std::function<bool(const httplib::Request&)> slowLane;
    size_t maxQueued = 4096;
    size_t maxSlowQueued = 256;
    size_t maxConnections = 10000;
    size_t maxConnectionsPerAddress = 256;
    // Above this many open connections, kept-alive idle ones get the short time-out.
    size_t busyConnections = 512;
    int idleTimeoutMs = 5000;
    int busyIdleTimeoutMs = 1000;
    int requestDeadlineMs = 10000; // from a request's first byte to its last
    int stallTimeoutMs = 3000; // no byte at all in the middle of a request
    int writeTimeoutMs = 10000;
    RequestParser::Limits limits;
    RequestParser::BodyLimit bodyLimit;
};

// The connections' side of the server: a few threads, each an epoll loop over its share of
// the sockets, read requests as bytes arrive, so a slow or idle client holds only a file
// descriptor, never a thread. The first loop accepts and gives each new connection to the
// loop holding the fewest. Quick requests run on their loop; the rest go to the worker
// pools, and their answer is written back by the loop. Every request has a deadline, idle
// connections a time-out that shortens under load, and each client address a connection cap.
class EventServer {
public:
    EventServer(const Router& router, EventServerOptions options);
    ~EventServer();
    EventServer(const EventServer&) = delete;
    EventServer& operator=(const EventServer&) = delete;

    // Binds and listens; returns the port, or -1 with `error` saying why (a busy port is
    // refused: the socket never shares its port with another process).
    int Bind(std::string& error);
    // Serves until Stop(); false when it could not serve.
    bool Run();
    // Safe from any thread, before or during Run.
    void Stop();
    size_t OpenConnections() const { return open_.load(); }

private:
    struct Connection;
    struct Loop;
    struct Done {
        int fd;
        std::uint64_t id;
        std::string bytes;
        bool keepAlive;
    };

    void Serve(Loop& loop);
    void Accept(Loop& loop);
    void Adopt(Loop& loop, std::unique_ptr<Connection> c);
    void OnReadable(Connection& c);
    void OnWritable(Connection& c);
    void Process(Connection& c, std::string_view data);
    void Pump(Loop& loop, int fd);
    void StartRequest(Connection& c);
    void Answer(Connection& c, std::string bytes, bool keepAlive);
    void Refuse(Connection& c, int status);
    void Write(Connection& c);
    void Drain(Connection& c);
    void Close(Loop& loop, int fd);
    void Sweep(Loop& loop, std::int64_t now);
    bool EvictIdle(Loop& loop);
    void Watch(Connection& c, std::uint32_t events);
    void DrainDone(Loop& loop);
    static void Wake(const Loop& loop);

    const Router& router_;
    EventServerOptions options_;
    int listenFd_ = -1;
    int spareFd_ = -1;
    std::atomic<bool> stop_ {false};
    std::atomic<size_t> open_ {0};
    std::atomic<std::int64_t> shedIdleBefore_ {0}; // idle since before this: shed (load seen)
    std::uint64_t nextId_ = 1; // the accepting loop's
    std::vector<std::unique_ptr<Loop>> loops_;
    std::mutex addressMutex_;
    std::unordered_map<std::string, size_t> perAddress_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<WorkerPool> slowWorkers_;
};

} // namespace quillora::server::http
