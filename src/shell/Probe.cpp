#include "shell/Probe.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "shell/AppShell.h"

namespace Quillora {

using Api::ClientServerManager;

int Probe::Run(Platform::Engine& engine, const ProbeRequest& req) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto request = std::make_shared<Api::CSRequestHelper>(req.url, req.method);
    request->BodyString = req.body;
    for (const auto& [name, value] : req.headers) request->Headers[name] = value;

    // Only our request: the game's own start-up calls go through the same engine.
    const Api::CSRequestHelper* ours = request.get();
    ClientServerManager::attemptObserver = [ours](const Api::CSRequestHelper& r, int attempt,
                                                  const Platform::HttpResponse& response,
                                                  ClientServerManager::Judgement judged) {
        if (&r != ours) return;
        nlohmann::json line{
            {"attempt", attempt}, {"status", response.status}, {"judged", ClientServerManager::JudgementName(judged)}};
        std::printf("%s\n", line.dump().c_str());
    };

    bool done = false;
    std::optional<std::string> delivered;
    auto sent = ClientServerManager::SendServerCall(
        request,
        [&](const std::string& text) {
            delivered = text;
            done = true;
        },
        false, false);
    if (sent != ClientServerManager::SendResult::Sent) {
        std::printf("%s\n",
                    nlohmann::json{{"delivered", nullptr}, {"popup", false}, {"reports", 0}, {"refused", req.method}}
                        .dump()
                        .c_str());
        return 2;
    }

    // Answers arrive in real time while retries wait on the game clock: step frames and let
    // the network catch up between them. The limit covers four full time-outs.
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::seconds(4 * (request->Timeout > 0 ? request->Timeout : 60) + 10);
    bool popup = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        engine.AdvanceSeconds(1.0 / 60);
        popup = AppShell::StateJson()["netErrorPopup"].value("shown", false);
        if (popup) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Reports are fire and forget: give them a moment to leave before the process ends.
    for (int i = 0; i < 50; ++i) {
        engine.AdvanceSeconds(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ClientServerManager::attemptObserver = nullptr;
    nlohmann::json closing{{"delivered", delivered ? nlohmann::json(*delivered) : nlohmann::json(nullptr)},
                           {"popup", popup},
                           {"reports", Api::ErrorReporting::SentCount()}};
    std::printf("%s\n", closing.dump().c_str());
    return 0;
}

}  // namespace Quillora
