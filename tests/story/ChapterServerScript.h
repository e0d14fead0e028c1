#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/NetTestSupport.h"
#include "platform/gfx/ImageCodec.h"

namespace QuilloraTest {

// A small PNG of one colour, so a downloaded picture can be told apart.
inline std::string StoryPng(uint8_t r, uint8_t g, uint8_t b) {
    Platform::Bitmap bmp(4, 3, Platform::Color::RGBA8(r, g, b));
    auto bytes = Platform::ImageCodec::EncodePng(bmp);
    return std::string(bytes->begin(), bytes->end());
}

// The chapter endpoints of a game server, scripted per test on top of the fault server:
// each route answers a fixed status and body until changed; "/pics/<name>" serves pictures.
// Every request target (path and query) is logged in arrival order.
class ChapterServerScript {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    explicit ChapterServerScript(FaultServer& server) {
        server.SetAnswer([this](const httplib::Request& req, httplib::Response& res, int) {
            std::lock_guard lock(mutex_);
            targets_.push_back(req.method + " " + req.target);
            if (req.path.rfind("/pics/", 0) == 0) {
                auto it = pictures_.find(req.path.substr(6));
                if (it == pictures_.end()) {
                    res.status = 404;
                    res.set_content("missing", "text/plain");
                } else {
                    res.set_content(it->second, "image/png");
                }
                return;
            }
            for (const auto& [suffix, reply] : routes_) {
                if (req.path.size() >= suffix.size() &&
                    req.path.compare(req.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    Json(res, reply.status, reply.body);
                    return;
                }
            }
            Json(res, 400, R"({"status":"error","errors":["unscripted route"]})");
        });
    }

    void Route(const std::string& pathSuffix, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[pathSuffix] = std::move(reply);
    }
    void Picture(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_[name] = std::move(bytes);
    }
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    // Targets whose path ends with `pathSuffix` (query ignored).
    int Count(const std::string& pathSuffix) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const std::string& t : targets_) {
            std::string path = t.substr(0, t.find('?'));
            if (path.size() >= pathSuffix.size() &&
                path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
                ++n;
        }
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, std::string> pictures_;
    std::vector<std::string> targets_;
};

}  // namespace QuilloraTest
