// The request engine's own cost per request: the same GET against a loopback server sent
// through the bare HTTP client and through ClientServerManager (headers, body rules,
// classification, delivery), interleaved so both see the same machine state.
// Reported: median microseconds of each, and the engine's overhead (median difference).
// Run on two cores: taskset -c 0,1 ./bench_request_engine
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/ClientServerManager.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/http/HttpClient.h"

namespace {

// A minimal kept-alive HTTP/1.1 server that answers every request with the same small JSON,
// so the measurement is the client's, not a server library's.
class LoopbackServer {
public:
    // The order matters: bind, read the port back, listen, and only then start the accept thread,
    // so a client may connect as soon as the constructor returns.
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zero initialisation leaves sin_port at 0, which makes the kernel pick a free port at
        // bind; getsockname then tells which one.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 64);
        accept_ = std::thread([this] { Accept(); });
    }
    // Shutting the listening socket down wakes the blocked accept. The accept thread is joined
    // first because it appends to connections_. Each connection thread ends only when its recv
    // returns 0 or an error, so clients must have closed their connections, or the last joins wait
    // forever.
    ~LoopbackServer() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        accept_.join();
        for (auto& t : connections_) t.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/en-US/game/quillora/collections"; }

private:
    void Accept() {
        while (!stopping_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            // Small answers leave at once instead of being held back to be merged with later data.
            int one = 1;
            ::setsockopt(c, IPPROTO_TCP, 1 /* TCP_NODELAY */, &one, sizeof one);
            connections_.emplace_back([c] { Serve(c); });
        }
    }
    // Owns the descriptor c and closes it on the way out. Bytes read past one request stay in the
    // buffer and start the next one.
    static void Serve(int c) {
        static const std::string body = R"({"errors":[],"status":"success","payload":{"items":[1,2,3]}})";
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: keep-alive\r\n\r\n" + body;
        std::string in;
        char buf[8192];
        for (;;) {
            size_t end;
            while ((end = in.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                // 0 means the peer closed the connection, negative means an error; both end the
                // thread.
                if (n <= 0) {
                    ::close(c);
                    return;
                }
                in.append(buf, static_cast<size_t>(n));
            }
            size_t length = 0;
            // The check against end ignores a match inside the body. The 16 skips the header name,
            // colon and space, and stoul stops at the line break. Without the header, as for a
            // plain GET, the body length stays 0.
            if (size_t at = in.find("Content-Length: "); at != std::string::npos && at < end)
                length = std::stoul(in.substr(at + 16));
            // The 4 is the blank line's own bytes: headers ending at 100 with a 20-byte body need
            // 124 bytes in the buffer.
            while (in.size() < end + 4 + length) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) {
                    ::close(c);
                    return;
                }
                in.append(buf, static_cast<size_t>(n));
            }
            in.erase(0, end + 4 + length);
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread accept_;
    std::vector<std::thread> connections_;
};

// The callback must set done on this thread, from within Drain, since done is a plain local
// without synchronisation. There is no timeout, so every send has to end in its callback.
template <class Send>
double TimeOne(Send send) {
    bool done = false;
    auto start = std::chrono::steady_clock::now();
    send(done);
    while (!done) {
        Platform::MainThreadQueue::Instance().Drain();
        if (!done) std::this_thread::yield();
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because nth_element reorders it. An even count yields the upper middle value: index
// 1000 of 2000 samples.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_RequestEngineOverhead(benchmark::State& state) {
    // Keeps lower-level log output out of the timings.
    Platform::SetLogLevel(Platform::LogLevel::Warning);
    LoopbackServer server;
    const std::string url = server.Url();
    auto raw = [&](bool& done) {
        Platform::HttpRequest r;
        r.url = url;
        r.connectTimeoutMs = 1000;
        r.AddHeader("Authorization", "Bearer 0123456789abcdef");
        Platform::HttpClient::Instance().Send(std::move(r), [&done](const Platform::HttpResponse&) { done = true; });
    };
    auto engine = [&](bool& done) {
        Quillora::Api::CSRequestHelper request(url, "GET");
        request.Headers["Authorization"] = "Bearer 0123456789abcdef";
        Quillora::Api::ClientServerManager::SendServerCall(
            std::move(request), [&done](const std::string&) { done = true; }, false, false);
    };
    for (int i = 0; i < 50; ++i) {  // warm the kept-alive connection and the caches
        TimeOne(raw);
        TimeOne(engine);
    }
    std::vector<double> rawUs, engineUs;
    for (auto _ : state) {
        rawUs.push_back(TimeOne(raw));
        engineUs.push_back(TimeOne(engine));
    }
    const double r = Median(rawUs), e = Median(engineUs);
    state.counters["raw_median_us"] = r;
    state.counters["engine_median_us"] = e;
    state.counters["overhead_us"] = e - r;
    // Must come before the server goes out of scope, as its destructor waits for the client's
    // connections to end.
    Platform::HttpClient::Instance().Shutdown();
}
BENCHMARK(BM_RequestEngineOverhead)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
