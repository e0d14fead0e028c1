#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Utils.h"
#include "story/BaseGameWrapper.h"

namespace QuilloraTest {

// A chapter session that the test drives by hand: it records the start and hands out the
// callbacks so the test decides when pictures progress and when the first step is ready.
class FakeWrapper : public Quillora::GamePlay::BaseGameWrapper {
public:
    std::vector<int> started;
    DataLoadedCallback onDataLoaded;
    ProgressCallback onProgress;
    Quillora::GamePlay::GamePlayScreenState initial;
    bool loadingShown = false;

    void StartChapter(int chapterId, DataLoadedCallback loaded, ProgressCallback progress) override {
        started.push_back(chapterId);
        onDataLoaded = std::move(loaded);
        onProgress = std::move(progress);
    }
    const Quillora::GamePlay::GamePlayScreenState& GetInitialGamePlayScreenState() const override { return initial; }
    void SendAnswer(AnswerCallback) override {}
    void SendAnswer(int, AnswerCallback) override {}
    void SendInputString(const std::string&, AnswerCallback) override {}
    float GetConfigNPCScaleFactor() const override { return 1.f; }
    void EnableLoadingPanel(bool visible) override { loadingShown = visible; }
    void EnableLoadingPanelSplashBackground(bool) override {}
    bool IsLoadingPanelEnabled() const override { return loadingShown; }
    Platform::Color GetColor(int code) const override {
        switch (code) {
            case 1: return Quillora::Helpers::Utils::Color("#FEA005");
            case 2: return Quillora::Helpers::Utils::Color("#03A9F4");
            case 3: return Quillora::Helpers::Utils::Color("#E83687");
            default: return Platform::Color::White();
        }
    }
};

// A game server on 127.0.0.1 that answers each path (without query) with a scripted JSON
// body and records the requests; every answer closes its connection.
class ScriptedServer {
public:
    struct Seen {
        std::string method, target, authorization;
    };

    ScriptedServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedServer() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }

    // `pathSuffix` is matched against the end of the request path.
    void Answer(const std::string& pathSuffix, std::string body) {
        std::lock_guard lock(mutex_);
        answers_[pathSuffix] = std::move(body);
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Seen> Requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void Serve() {
        while (!stopping_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string got;
            char buf[4096];
            while (got.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                got.append(buf, static_cast<size_t>(n));
            }
            Seen s;
            const auto sp1 = got.find(' '), sp2 = got.find(' ', sp1 + 1);
            if (sp1 != std::string::npos && sp2 != std::string::npos) {
                s.method = got.substr(0, sp1);
                s.target = got.substr(sp1 + 1, sp2 - sp1 - 1);
            }
            for (const char* h : {"Authorization: ", "authorization: "})
                if (auto p = got.find(h); p != std::string::npos)
                    s.authorization = got.substr(p + 15, got.find("\r\n", p) - p - 15);
            std::string path = s.target.substr(0, s.target.find('?'));
            std::string body = R"({"errors":["no such route"],"status":"error"})";
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(s);
                for (const auto& [suffix, answer] : answers_)
                    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                        body = answer;
            }
            std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body;
            ::send(c, response.data(), response.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::vector<Seen> seen_;
};

}  // namespace QuilloraTest

#include "app/ScreenCanvas.h"
#include "shell/AppShell.h"
#include "app/CustomScreen.h"

namespace QuilloraTest {

// A screen that only remembers how it was opened.
class RecordingScreen : public Platform::ComponentT<RecordingScreen, Quillora::CustomScreen> {
public:
    std::vector<std::vector<std::string>> opened;
    void OnScreenInit(const std::vector<std::string>& p) override {
        opened.push_back(p);
        CustomScreen::OnScreenInit(p);
    }
    static RecordingScreen* Make(Platform::GameObject* canvas, const std::string& name) {
        auto go = std::make_unique<Platform::GameObject>(name);
        go->transform.Stretch();
        auto* s = go->AddComponent<RecordingScreen>();
        Quillora::ScreenCanvas::AddScreen(canvas, std::move(go))->SetActive(false);
        return s;
    }
};

}  // namespace QuilloraTest
