#pragma once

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
    bool quitRequested() const { return quit_; }

private:
    nlohmann::json Dispatch(const nlohmann::json& cmd);
    AutomationHost& host_;
    bool quit_ = false;
};

}  // namespace Platform
