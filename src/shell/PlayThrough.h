#pragma once

#include <optional>
#include <string>

#include "shell/CommandLine.h"

namespace Platform {
class AutomationHost;
}

namespace Quillora {

// A headless run that plays the game on its own — title, guest sign-in, home, chapters with
// their choices, typed answers, end panels and rewarded videos — printing the story as it is
// played and keeping screenshots in `outDir`. Returns the process exit code (0 when the
// requested number of chapters was completed). With `from`, the signed-in player is first put
// at that chapter and label through the server's development route, and that one chapter is
// played from there.
class PlayThrough {
public:
    // `chapters` 0 plays the default: the first two, or the one started at.
    static int Run(Platform::AutomationHost& host, const std::string& outDir,
                   const std::optional<PlayThroughStart>& from = std::nullopt, int chapters = 0);
};

}  // namespace Quillora
