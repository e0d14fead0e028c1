/*
 * Counts requests, sign-ins, answers and recently seen players in memory, and writes them out as
 * one Prometheus text page. The recording methods and Render share one mutex, so a page shows a
 * single moment and recording waits while it is built. Rendering resets nothing: totals grow for
 * the life of the object.
 */
#include "app/Metrics.h"

#include <cstdio>
#include <sstream>

namespace quillora::server::app {

namespace {
// Escapes a label value for the text format: a"b becomes a\"b, and a line break becomes a
// backslash and an n, so a sample stays on one line.
std::string Label(const std::string& v)
{
    std::string out;
    for (char c : v) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Six significant digits without trailing zeros, so the bucket bounds print as 0.0005 or 2.5.
std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}
} // namespace

void Metrics::Request(const std::string& route, const std::string& method, int status, double seconds, std::int64_t avatarId)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::string r = route;
    // Routes already known keep their own series. Once 200 are held, each new one shares
    // "(other)", which makes at most 201 entries. The test has to come before latency_[r], which
    // inserts.
    if (!latency_.count(r) && latency_.size() >= MAX_ROUTES)
        r = "(other)";
    ++requests_[{r, method, status}];
    Histogram& h = latency_[r];
    // Buckets are cumulative: 0.03 s raises the six from 0.05 to 2.5, while 3 s raises none and
    // shows only in count and sum.
    for (size_t i = 0; i < BUCKETS.size(); ++i)
        if (seconds <= BUCKETS[i])
            ++h.counts[i];
    ++h.count;
    h.sum += seconds;
    // Ids of zero or below count as requests but not as players.
    if (avatarId > 0) {
        const auto now = Clock::now();
        seen_[avatarId] = now;
        // Forget players gone quiet, at most once a minute.
        if (now - lastPrune_ > std::chrono::seconds(60)) {
            lastPrune_ = now;
            // erase returns the following entry, so the loop header must not advance the iterator
            // itself.
            for (auto it = seen_.begin(); it != seen_.end();)
                it = now - it->second > std::chrono::seconds(ACTIVE_SECONDS) ? seen_.erase(it) : std::next(it);
        }
    }
}

void Metrics::SignIn(const std::string& kind)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++signIns_[kind];
}

void Metrics::Answer()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++answers_;
}

std::string Metrics::Render(double databaseSeconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    out << "# HELP quillora_build_info Version of the running server.\n# TYPE quillora_build_info gauge\n"
        << "quillora_build_info{version=\"" << QUILLORA_SERVER_VERSION << "\"} 1\n";
    out << "# HELP quillora_http_requests_total Requests answered, by route pattern, method and status.\n"
        << "# TYPE quillora_http_requests_total counter\n";
    for (const auto& [key, n] : requests_)
        out << "quillora_http_requests_total{route=\"" << Label(std::get<0>(key)) << "\",method=\"" << Label(std::get<1>(key))
            << "\",status=\"" << std::get<2>(key) << "\"} " << n << "\n";
    out << "# HELP quillora_http_request_duration_seconds Time from routing to the answer written, by route pattern.\n"
        << "# TYPE quillora_http_request_duration_seconds histogram\n";
    for (const auto& [route, h] : latency_) {
        const std::string l = Label(route);
        // The counts were accumulated when recorded, so they are written as they stand; the +Inf
        // bucket is the total count.
        for (size_t i = 0; i < BUCKETS.size(); ++i)
            out << "quillora_http_request_duration_seconds_bucket{route=\"" << l << "\",le=\"" << Num(BUCKETS[i]) << "\"} " << h.counts[i]
                << "\n";
        out << "quillora_http_request_duration_seconds_bucket{route=\"" << l << "\",le=\"+Inf\"} " << h.count << "\n"
            << "quillora_http_request_duration_seconds_sum{route=\"" << l << "\"} " << Num(h.sum) << "\n"
            << "quillora_http_request_duration_seconds_count{route=\"" << l << "\"} " << h.count << "\n";
    }
    out << "# HELP quillora_answers_total Answers that moved a story on.\n# TYPE quillora_answers_total counter\n"
        << "quillora_answers_total " << answers_ << "\n";
    out << "# HELP quillora_sign_ins_total Successful sign-ins, by kind.\n# TYPE quillora_sign_ins_total counter\n";
    // These kinds appear even at 0. A new kind passed to SignIn must be added here to reach the
    // page.
    for (const char* kind : {"guest", "email", "signup"}) {
        auto it = signIns_.find(kind);
        out << "quillora_sign_ins_total{kind=\"" << kind << "\"} " << (it == signIns_.end() ? 0 : it->second) << "\n";
    }
    const auto now = Clock::now();
    size_t active = 0;
    // Pruning happens only when a player's request arrives, so seen_ can hold older entries and
    // the age is tested again here.
    for (const auto& [id, t] : seen_)
        if (now - t <= std::chrono::seconds(ACTIVE_SECONDS))
            ++active;
    out << "# HELP quillora_active_players Players with a request in the last 5 minutes (this process).\n"
        << "# TYPE quillora_active_players gauge\nquillora_active_players " << active << "\n";
    out << "# HELP quillora_database_seconds_total Time spent in database statements.\n"
        << "# TYPE quillora_database_seconds_total counter\nquillora_database_seconds_total " << Num(databaseSeconds) << "\n";
    return out.str();
}

} // namespace quillora::server::app
