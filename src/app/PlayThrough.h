#pragma once

#include <string>

namespace Platform {
class AutomationHost;
}

namespace Quillora {

// A headless run that plays on its own, prints what a player would see at each step and
// keeps a screenshot of each in `outDir`. Returns the process exit code.
class PlayThrough {
public:
    static int Run(Platform::AutomationHost& host, const std::string& outDir);
};

}  // namespace Quillora
