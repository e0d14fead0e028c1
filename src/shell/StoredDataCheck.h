#pragma once

#include <string>

namespace Quillora {

// The player's stored preferences (sign-in, language, switches) must be readable before the
// game starts: a file that exists but cannot be read is never taken for a first run, which
// would sign in a new guest and lose the player's progress.
class StoredDataCheck {
public:
    // Why the stored preferences cannot be read; empty when they can (or are absent).
    static std::string Problem();
    // A message box naming the file and the reason; its button quits the game.
    static void ShowProblem(const std::string& problem);
};

}  // namespace Quillora
