#pragma once

// The tests' one scripted game server: cpp-httplib on 127.0.0.1 with an ephemeral port; a test
// writes its answers as a function of the request and its number, and reads back every request
// seen. Error reports are kept apart unless asked otherwise.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QuilloraTest {

// What the game server saw of one request.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string query;
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    std::string body;
    int number = 0;  // among the requests this server kept, from 0
    bool Has(const std::string& name) const { return headers.find(name) != headers.end(); }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// Makes `res` a lost answer: the request was handled, but the connection closes after the
// status line and headers, before the body, so the client sees a transport error.
inline void DropAnswer(httplib::Response& res) {
    res.set_content_provider(16, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
}

// A game server on 127.0.0.1 whose answers a test scripts: `answer` gets the request and
// its 0-based number among the non-report requests. Error reports are kept apart.
class LoopbackServer {
public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&, int n)>;

    explicit LoopbackServer(bool reportsApart = true) {
        server_.set_tcp_nodelay(true);
        auto handler = [this, reportsApart](const httplib::Request& req, httplib::Response& res) {
            const auto q = req.target.find('?');
            SeenRequest seen{
                req.method, req.path, q == std::string::npos ? "" : req.target.substr(q + 1), {}, req.body};
            for (const auto& [k, v] : req.headers) seen.headers.emplace(k, v);
            if (reportsApart && req.path.find("/analytics/error/report") != std::string::npos) {
                std::lock_guard lock(mutex_);
                reports_.push_back(req.body);
                res.set_content("{}", "application/json");
                return;
            }
            int n;
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                n = static_cast<int>(requests_.size());
                seen.number = n;
                requests_.push_back(seen);
                answer = answer_;
            }
            if (answer) answer(req, res, n);
            else res.set_content(R"({"status":"success"})", "application/json");
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        server_.Put(".*", handler);
        server_.Delete(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }

    void SetAnswer(Answer a) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(a);
    }
    int Port() const { return port_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<SeenRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    std::vector<std::string> Reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    Answer answer_;
    std::vector<SeenRequest> requests_;
    std::vector<std::string> reports_;
};

}  // namespace QuilloraTest
