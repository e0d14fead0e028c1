#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace Platform {

// What the control protocol needs from the running program. The engine implements it;
// tests can implement it with a fake.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // Runs frames until `seconds` of game time have passed.
    virtual void AdvanceSeconds(double seconds) = 0;
    // Runs frames until `done` holds or `timeoutSeconds` of game time pass; true if it held.
    virtual bool RunUntil(const std::function<bool()>& done, double timeoutSeconds) = 0;
    // A tap at frame pixel coordinates; the path of the object that took it, or "".
    virtual std::string Tap(Vector2 px) = 0;
    virtual void Back() = 0;
    virtual void TypeText(const std::string& utf8) = 0;
    virtual nlohmann::json Tree() = 0;
    // One object's description, or null when there is no such active object.
    virtual nlohmann::json Describe(const std::string& path) = 0;
    virtual Result<void> Screenshot(const std::string& file) = 0;
    virtual nlohmann::json State() = 0;
    virtual void Quit() = 0;
};

}  // namespace Platform
