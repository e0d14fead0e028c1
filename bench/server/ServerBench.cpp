// Answers per second and latency of the story server with 8 concurrent
// kept-alive clients on loopback. Run pinned to two cores:
//   taskset -c 0,1 build/server/quillora_server_bench
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "app/ServerApp.h"
#include "http/ApiServer.h"

namespace {

using namespace quillora::server;
namespace fs = std::filesystem;
// Sizes the guests, threads and latency vectors alike, so client i has its own token and its own
// vector.
constexpr int CLIENTS = 8;

// A complete server with its own temporary directory and database, alive for one run of the
// benchmark function. The server is built on a reference to the app, so the app has to outlive it.
struct Fixture {
    fs::path dir;
    std::unique_ptr<app::ServerApp> app;
    std::unique_ptr<http::ApiServer> server;
    std::thread thread;
    int port = 0;

    Fixture() {
        std::random_device rd;
        // The random suffix keeps runs on the same machine out of each other's database.
        dir = fs::temp_directory_path() / ("quillora-bench-" + std::to_string(rd()));
        fs::create_directories(dir);
        app::AppOptions options;
        options.contentDir = QUILLORA_SERVER_CONTENT_DIR;
        options.databasePath = (dir / "bench.db").string();
        std::string error;
        app = app::ServerApp::Create(options, error);
        if (!app) {
            fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        http::HttpOptions httpOptions;
        httpOptions.port = 0;
        server = std::make_unique<http::ApiServer>(*app, httpOptions);
        // Port 0 asks the system for a free port, and Bind returns the real one. Binding before
        // the thread starts means the port is known when the first client is built.
        port = server->Bind();
        thread = std::thread([this] { server->Run(); });
    }
    // The order matters: Stop ends Run so that join can return, the server goes before the app it
    // refers to, and the directory goes last, once the app has been released.
    ~Fixture() {
        server->Stop();
        thread.join();
        server.reset();
        app.reset();
        fs::remove_all(dir);
    }
};

// One player answering as fast as the server lets it, restarting the first
// chapter whenever it ends.
std::string Guest(int port, int index) {
    httplib::Client c("127.0.0.1", port);
    auto guest = c.Post(("/en-US/game/quillora/auth/guest?adId=bench&udid=player-" + std::to_string(index)).c_str(), "",
                        "application/json");
    if (!guest || guest->status != 200) std::abort();
    return nlohmann::json::parse(guest->body)["payload"]["token"];
}

// Sends the next answer only after the previous one came back, so each latency covers one request.
// The vector belongs to this thread alone and needs no lock; the failure count is shared and
// therefore atomic.
void Player(int port, const std::string& token, int answers, std::vector<double>& latenciesUs,
            std::atomic<int>& failures) {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    // Without this, small requests could be held back by the TCP stack and the wait would count as
    // server latency.
    c.set_tcp_nodelay(true);
    const std::string base = "/en-US/game/quillora/";
    httplib::Headers auth{{"Authorization", "Bearer " + token}};
    auto r = c.Put((base + "chapters/1/start").c_str(), auth, "", "application/json");
    // True when the reply asks for the input a1; the next answer must then carry the inputs body
    // instead of an empty one.
    bool input = r && r->body.find("\"inputs\":{\"a1\"") != std::string::npos;
    const std::string answer = base + "chapters/current/answer?value=1&api=unity&version=1&api_platform=android";
    latenciesUs.reserve(static_cast<size_t>(answers));
    for (int i = 0; i < answers; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        r = c.Put(answer.c_str(), auth, input ? R"({ "inputs": { "1": "Pebble"} })" : "", "application/json");
        auto t1 = std::chrono::steady_clock::now();
        latenciesUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (!r || r->status != 200) {
            // The old value is compared, so one failure is printed across all threads. A missing
            // response prints as -1.
            if (failures++ == 0)
                fprintf(stderr, "answer failed: %d %s\n", r ? r->status : -1, r ? r->body.substr(0, 300).c_str() : "");
            continue;
        }
        input = r->body.find("\"inputs\":{\"a1\"") != std::string::npos;
        // The restart lies outside t0 and t1: it stays out of the percentiles but still takes wall
        // time from the answers per second.
        if (r->body.find("\"state\":\"completed\"") != std::string::npos) {
            r = c.Put((base + "chapters/1/restart").c_str(), auth, "", "application/json");
            input = false;
        }
    }
}

void BM_AnswersEightClients(benchmark::State& state) {
    Fixture f;
    std::vector<std::string> tokens;
    for (int i = 0; i < CLIENTS; ++i) tokens.push_back(Guest(f.port, i));
    {
        // Enough energy that every restart is paid and no answer is refused.
        auto s = f.app->Database().Lock();
        s.Exec("UPDATE avatars SET energy_premium = 100000000");
    }
    const int perClient = static_cast<int>(state.range(0));
    std::vector<double> all;
    std::atomic<int> failures{0};
    for (auto _ : state) {
        std::vector<std::vector<double>> lat(CLIENTS);
        std::vector<std::thread> threads;
        for (int i = 0; i < CLIENTS; ++i)
            threads.emplace_back(Player, f.port, std::cref(tokens[static_cast<size_t>(i)]), perClient,
                                 std::ref(lat[static_cast<size_t>(i)]), std::ref(failures));
        for (auto& t : threads) t.join();
        for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
        {
            auto s = f.app->Database().Lock();
            // Tops the energy up again for the next iteration; the scope releases the database
            // lock before new clients start.
            s.Exec("UPDATE avatars SET energy_premium = 100000000");
        }
    }
    std::sort(all.begin(), all.end());
    // Picks a sample by rank from the sorted list. With 8 clients, 2500 answers and 3 iterations
    // there are 60000 samples, so 0.99 picks index 59400; min keeps p = 1 inside the list.
    auto pct = [&](double p) {
        return all.empty() ? 0.0
                           : all[std::min(all.size() - 1, static_cast<size_t>(p * static_cast<double>(all.size())))];
    };
    state.SetItemsProcessed(static_cast<int64_t>(all.size()));
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.counters["failures"] = failures.load();
}

}  // namespace

// Real time is needed because the work happens in other threads while this one waits in join, so
// its own CPU time says little.
BENCHMARK(BM_AnswersEightClients)->Arg(2500)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
