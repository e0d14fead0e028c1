#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

namespace quillora::server::app {

// Counters of this process in the Prometheus text format:
//   quillora_http_requests_total{route,method,status}
//   quillora_http_request_duration_seconds{route} (histogram)
//   quillora_answers_total, quillora_sign_ins_total{kind}
//   quillora_active_players (avatars seen in the last 5 minutes)
//   quillora_database_seconds_total, quillora_build_info{version}
class Metrics {
public:
    static constexpr std::array<double, 12> BUCKETS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5};
    // More routes than this are counted under "(other)": the label set stays bounded.
    static constexpr size_t MAX_ROUTES = 200;
    static constexpr int ACTIVE_SECONDS = 300;

    void Request(const std::string& route, const std::string& method, int status, double seconds, std::int64_t avatarId);
    void SignIn(const std::string& kind);
    void Answer();
    // The whole page; `databaseSeconds` comes from the database's own counter.
    std::string Render(double databaseSeconds);

private:
    struct Histogram {
        std::array<std::uint64_t, BUCKETS.size()> counts {};
        std::uint64_t count = 0;
        double sum = 0;
    };
    using Clock = std::chrono::steady_clock;

    std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> latency_;
    std::map<std::string, std::uint64_t> signIns_;
    std::uint64_t answers_ = 0;
    std::unordered_map<std::int64_t, Clock::time_point> seen_;
    Clock::time_point lastPrune_ = Clock::now();
};

} // namespace quillora::server::app
