#pragma once

#include <string>

namespace Platform {
class AutomationHost;
}

namespace Quillora {

// A headless run that plays the game on its own — title, guest sign-in, home, chapters with
// their choices, typed answers, end panels and rewarded videos — printing the story as it is
// played and keeping screenshots in `outDir`. Returns the process exit code (0 when the
// requested number of chapters was completed).
class PlayThrough {
public:
    static int Run(Platform::AutomationHost& host, const std::string& outDir, int chapters = 2);
};

}  // namespace Quillora
