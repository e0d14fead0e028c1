#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "app/AppTestSupport.h"
#include "app/LoadingPanel.h"
#include "app/NetErrorPopupScreen.h"
#include "app/PopupScreen.h"
#include "net/ClientServerManager.h"
#include "net/ErrorReporting.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Text.h"
#include "shell/AppShell.h"

namespace QuilloraTest {

// The tests' one scripted game server (tests/support/LoopbackServer.h).
using FaultServer = LoopbackServer;

// Answers every connection with the same raw bytes and closes it: for answers that
// cpp-httplib would complete with headers of its own (it always adds a Content-Type).
class RawServer {
public:
    explicit RawServer(std::string response) : response_(std::move(response)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Accepted() const { return accepted_; }

private:
    void Serve() {
        while (!stopping_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            ++accepted_;
            std::string got;
            char buf[4096];
            while (got.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                got.append(buf, static_cast<size_t>(n));
            }
            ::send(c, response_.data(), response_.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }
    std::string response_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

// A loopback port that was free a moment ago and has no listener: connections are refused.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The real interface with its root, configured to talk to `server`; frames drain the HTTP
// client's completions like the engine's loop does.
class NetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Quillora::Api::ErrorReporting::ResetCount();
        Quillora::Api::ClientServerManager::attemptObserver = nullptr;
    }
    void TearDown() override {
        // Answers still in flight must not reach the next test.
        Settle();
        // Closes the kept-alive connections, so the test's server stops at once.
        Platform::HttpClient::Instance().Shutdown();
        Quillora::Api::ClientServerManager::attemptObserver = nullptr;
        AppTest::TearDown();
    }

    void BuildShell(const std::string& gameApi, bool devMode = false) {
        Quillora::AppShellOptions options;
        options.configJSON =
            R"({"gameApi":")" + gameApi + R"(","domain":"quillora","devMode":)" + (devMode ? "true" : "false") + "}";
        auto built = Quillora::AppShell::Build(*scene, options);
        ASSERT_TRUE(built.ok) << built.error;
        Frame();
        root = Quillora::GameManager::Instance.Get();
        netError = Quillora::UI::NetErrorPopupScreen::Instance.Get();
        popup = Quillora::UI::PopupScreen::Instance.Get();
        loading = Quillora::UI::LoadingPanel::instance.Get();
        ASSERT_TRUE(root && netError && popup && loading);
    }

    void NetFrame() {
        Platform::MainThreadQueue::Instance().Drain();
        Frame();
    }

    // Frames until `done` holds or `seconds` of real time have passed (answers come from real sockets).
    bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            NetFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        NetFrame();
        return true;
    }

    // Waits until the HTTP client and the picture decoder have nothing in hand and their
    // completions have run.
    void Settle() {
        PumpUntil([] {
            auto& queue = Platform::MainThreadQueue::Instance();
            return Platform::HttpClient::Instance().InFlight() == 0 && queue.Pending() == 0 &&
                   queue.BackgroundWork() == 0;
        });
    }

    bool NetPopupShown() const { return netError && netError->PopupState(); }

    Quillora::GameManager* root = nullptr;
    Quillora::UI::NetErrorPopupScreen* netError = nullptr;
    Quillora::UI::PopupScreen* popup = nullptr;
    Quillora::UI::LoadingPanel* loading = nullptr;
};

inline void Json(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

}  // namespace QuilloraTest
