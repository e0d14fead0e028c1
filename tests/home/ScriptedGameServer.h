#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QuilloraTest {

// A game server on 127.0.0.1 whose answers a test writes as a function of method and path.
// One request per connection (answers carry "Connection: close"), enough for the client's
// HTTP engine and free of any server library.
class ScriptedGameServer {
public:
    struct Request {
        std::string method, path, query, body, authorization;
    };
    struct Reply {
        int status = 200;
        std::string body = R"({"status":"success","errors":[]})";
        std::string contentType = "application/json";
    };
    using Script = std::function<Reply(const Request&)>;

    ScriptedGameServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 32);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedGameServer() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }

    void SetScript(Script s) {
        std::lock_guard lock(mutex_);
        script_ = std::move(s);
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Requests whose path contains `part`.
    int Count(const std::string& part) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& r : requests_)
            if (r.path.find(part) != std::string::npos) ++n;
        return n;
    }
    void ClearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    static std::string HeaderValue(const std::string& head, const std::string& name) {
        std::string lower = head;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto at = lower.find("\r\n" + name + ":");
        if (at == std::string::npos) return {};
        at += name.size() + 3;
        auto end = head.find("\r\n", at);
        std::string v = head.substr(at, end - at);
        while (!v.empty() && v.front() == ' ') v.erase(v.begin());
        return v;
    }

    void Serve() {
        while (!stopping_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string got;
            char buf[8192];
            size_t headEnd = std::string::npos;
            while ((headEnd = got.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                got.append(buf, static_cast<size_t>(n));
            }
            if (headEnd == std::string::npos) {
                ::close(c);
                continue;
            }
            const std::string head = got.substr(0, headEnd);
            const size_t length = std::strtoul(HeaderValue(head, "content-length").c_str(), nullptr, 10);
            std::string body = got.substr(headEnd + 4);
            while (body.size() < length) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                body.append(buf, static_cast<size_t>(n));
            }
            Request req;
            const auto sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
            req.method = head.substr(0, sp1);
            std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);
            const auto q = target.find('?');
            req.path = target.substr(0, q);
            if (q != std::string::npos) req.query = target.substr(q + 1);
            req.body = body;
            req.authorization = HeaderValue(head, "authorization");
            Script script;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(req);
                script = script_;
            }
            Reply reply = script ? script(req) : Reply{};
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                              "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + reply.body;
            ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    Script script_;
    std::vector<Request> requests_;
};

}  // namespace QuilloraTest
