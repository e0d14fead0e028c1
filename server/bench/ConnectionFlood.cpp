// A normal player's latency while the server holds a flood of hostile connections:
// 500 idle kept-alive clients and 500 that drip a byte a second (re-opened when their request
// deadline ends them), then 64 clients guessing passwords at the full hashing cost.
//   build-server/quillora_server_flood_bench [seconds-per-phase]      (default 10)
// Prints p50/p99/max of the probe player's requests per phase; exits 1 when a p99 passes 50 ms.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/ServerApp.h"
#include "http/ApiServer.h"

namespace {

using namespace quillora::server;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int IDLE = 500;
constexpr int SLOW = 500;
constexpr int GUESSERS = 64;
constexpr double GOAL_P99_MS = 50.0;

// Returns before the handshake has finished, so callers leave some time before they send anything
// longer. The caller owns the descriptor and closes it.
int Connect(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a); // completes in the background
    return fd;
}

// Checks without blocking whether the peer has ended the connection. Nothing to read counts as
// alive, and so do waiting bytes, which are read and dropped. A recv of 0 or an error means it is
// over, so a final reply sent before the close may delay the verdict by a call.
bool Alive(int fd)
{
    pollfd p {fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return true;
    char buf[512];
    return ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0;
}

// The timings of one phase in milliseconds, with failed requests timed as well.
struct Stats {
    std::vector<double> ms;
    int failures = 0;
    // Sorts the samples in place, so ms.back() is the maximum afterwards. With 200 samples, 0.99
    // picks index 198.
    double Percentile(double p)
    {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())))];
    }
};

// One player: a guest who starts the first chapter and answers, again and again.
Stats Probe(int port, double seconds)
{
    // Numbers the calls so that guest names never repeat between phases: probe1-0, probe1-1, then
    // probe2-0. A plain int is enough because only the main thread calls Probe.
    static int probes = 0;
    const std::string who = "probe" + std::to_string(++probes) + "-";
    Stats stats;
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    // A stalled request ends after 15 seconds as a failure with a long latency, instead of hanging
    // the phase.
    c.set_read_timeout(15, 0);
    const std::string base = "/en-US/game/quillora/";
    // Times any request and passes its result on. No response at all counts as a failure, just
    // like a status other than 200.
    auto timed = [&](auto call) {
        auto t0 = Clock::now();
        auto r = call();
        stats.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!r || r->status != 200)
            ++stats.failures;
        return r;
    };
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // The time is checked between rounds and between answers, so a round that has begun still
    // finishes its other requests and the phase can run slightly over. A full round makes 11
    // requests: guest, start, eight answers and the grouped list.
    for (int round = 0; Clock::now() < end; ++round) {
        auto guest =
            timed([&] { return c.Post((base + "auth/guest?adId=1&udid=" + who + std::to_string(round) + "&device_id=p").c_str()); });
        // Without a token the rest of the round is pointless; the next round tries again under a
        // new name.
        if (!guest || guest->status != 200)
            continue;
        auto doc = nlohmann::json::parse(guest->body, nullptr, false);
        httplib::Headers h {{"Authorization", "Bearer " + doc["payload"]["token"].get<std::string>()}};
        timed([&] { return c.Put((base + "chapters/1/start").c_str(), h, "", "application/json"); });
        for (int i = 0; i < 8 && Clock::now() < end; ++i)
            timed([&] { return c.Put((base + "chapters/current/answer?value=1").c_str(), h, "", "application/json"); });
        timed([&] { return c.Get((base + "avatars/current/chapters/all/grouped").c_str(), h); });
    }
    return stats;
}

// Prints one phase and tells whether it met the goal, which takes both a p99 under the limit and
// no failures.
bool Report(const char* phase, Stats s)
{
    // Computed ahead of the printf because it sorts the samples. The order in which arguments are
    // evaluated is not fixed, and ms.back() is the maximum only after the sort.
    const double p99 = s.Percentile(0.99);
    std::printf("%-44s requests %6zu  failures %3d  p50 %6.2f ms  p99 %6.2f ms  max %7.2f ms  %s\n", phase, s.ms.size(), s.failures,
        s.Percentile(0.5), p99, s.ms.empty() ? 0.0 : s.ms.back(), p99 < GOAL_P99_MS && s.failures == 0 ? "ok" : "OVER GOAL");
    std::fflush(stdout);
    return p99 < GOAL_P99_MS && s.failures == 0;
}

} // namespace

// Runs three phases against one server: quiet, flooded, and flooded with guessers. Exits 0 when
// all meet the goal, 1 when one misses it, and 2 when the server can't be set up.
int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    rlimit lim {};
    getrlimit(RLIMIT_NOFILE, &lim);
    // Both ends of each connection live in this process, so 1,000 flood connections need about
    // 2,000 descriptors, more than a common soft limit allows.
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);

    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("quillora-flood-" + std::to_string(rd()));
    fs::create_directories(dir);
    app::AppOptions options;
    options.contentDir = QUILLORA_SERVER_CONTENT_DIR;
    options.databasePath = (dir / "flood.db").string();
    std::string error;
    auto app = app::ServerApp::Create(options, error); // the real hashing cost
    if (!app) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    http::HttpOptions httpOptions;
    httpOptions.port = 0;
    httpOptions.front.maxConnectionsPerAddress = 4000; // every client here shares 127.0.0.1
    http::ApiServer server(*app, httpOptions);
    const int port = server.Bind();
    if (port < 0) {
        std::fprintf(stderr, "%s\n", server.BindError().c_str());
        return 2;
    }
    std::thread serving([&] { server.Run(); });

    bool ok = Report("quiet server", Probe(port, seconds / 2));

    // The flood: idle clients that made one request and keep the connection, and drippers.
    std::vector<int> idle, slow;
    for (int i = 0; i < IDLE; ++i) {
        int fd = Connect(port);
        idle.push_back(fd);
    }
    // Gives the background connects time to finish before the requests are sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string get = "GET /en-US/game/quillora/configuration HTTP/1.1\r\nHost: b\r\n\r\n";
    for (int fd : idle)
        [[maybe_unused]] auto n = ::send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    for (int i = 0; i < SLOW; ++i)
        slow.push_back(Connect(port));
    std::atomic<bool> flooding {true};
    std::atomic<long> reopened {0};
    // The header value has no line end, so the request never completes. At one byte a second the
    // 4096 filler bytes alone last over an hour, far beyond the phases at their default length.
    const std::string drip =
        "PUT /en-US/game/quillora/chapters/current/answer?value=1 HTTP/1.1\r\nHost: b\r\nX-Slow: " + std::string(4096, 's');
    std::thread dripper([&] {
        // The next byte to send for each connection, set back to 0 when it is re-opened so that
        // the new one begins with the request line.
        std::vector<size_t> at(slow.size(), 0);
        while (flooding) {
            auto tick = Clock::now();
            for (size_t i = 0; i < slow.size(); ++i) {
                if (!Alive(slow[i])) { // ended by its deadline: come back, as an attacker would
                    ::close(slow[i]);
                    slow[i] = Connect(port);
                    at[i] = 0;
                    ++reopened;
                }
                // MSG_NOSIGNAL matters here: writing to a connection the server has closed would
                // otherwise raise SIGPIPE and end the whole process.
                [[maybe_unused]] auto n = ::send(slow[i], &drip[at[i] % drip.size()], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                ++at[i];
            }
            // Measured from the start of the pass, so the time spent sending does not stretch the
            // one-second rhythm.
            std::this_thread::sleep_until(tick + std::chrono::seconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::printf("open connections on the server: %zu\n", server.OpenConnections());
    // Report stands before && so that the phase runs and prints even if an earlier one missed the
    // goal.
    ok = Report("1,000 open (500 idle kept-alive, 500 slow)", Probe(port, seconds)) && ok;

    // Password guessing at the full Argon2id cost beside the flood.
    std::atomic<bool> guessing {true};
    std::atomic<long> guesses {0}, limited {0};
    std::vector<std::thread> guessers;
    for (int g = 0; g < GUESSERS; ++g)
        guessers.emplace_back([&, g] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            for (int i = 0; guessing; ++i) {
                // Each thread keeps to one account and changes the password every time.
                auto r = c.Put("/en-US/game/quillora/auth/basic?force=0",
                    nlohmann::json {{"email", "victim" + std::to_string(g) + "@example.org"}, {"password", "guess" + std::to_string(i)}}
                        .dump(),
                    "application/json");
                ++guesses;
                if (r && r->status == 429)
                    ++limited;
            }
        });
    ok = Report("the flood plus 64 password guessers", Probe(port, seconds)) && ok;
    // Each guesser finishes the request it is in; joining them first makes the totals printed
    // below final.
    guessing = false;
    for (auto& t : guessers)
        t.join();
    std::printf("password guesses %ld, refused by the rate limit %ld; slow connections re-opened %ld\n", guesses.load(), limited.load(),
        reopened.load());
    flooding = false;
    // The dripper replaces entries of slow, so it has to be finished before those descriptors are
    // closed.
    dripper.join();
    for (int fd : idle)
        ::close(fd);
    for (int fd : slow)
        ::close(fd);
    server.Stop();
    // Run has to return before the server and the app are destroyed at the end of main.
    serving.join();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? 0 : 1;
}
