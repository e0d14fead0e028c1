#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/automation/AutomationHost.h"

namespace Platform {

// Turns one JSON command line into calls on the host and one JSON answer.
// Every answer has "ok"; failures carry "error" with a message a tester can act on.
class AutomationServer {
public:
    explicit AutomationServer(AutomationHost& host) : host_(host) {}
    nlohmann::json Handle(const std::string& line);
    // Commands of other platform facilities (an SDK stand-in's "push"); the program's
    // composition root registers them. A built-in command cannot be replaced.
    using Command = std::function<nlohmann::json(const nlohmann::json& cmd)>;
    static void AddCommand(const std::string& name, Command handler);
    bool quitRequested() const { return quit_; }

private:
    nlohmann::json Dispatch(const nlohmann::json& cmd);
    AutomationHost& host_;
    bool quit_ = false;
};

}  // namespace Platform
