#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "story/ScriptError.h"

namespace quillora::server::story {

// The writer's check: compiles the content folder without starting a server
// and prints every error and warning, sorted by file and line.
class StoryLint {
public:
    // Returns the process exit code: 0 when the story compiles (warnings
    // allowed), 1 on errors.
    static int Check(const std::string& contentDir, std::ostream& out);
    // Prints `errors` and `warnings` merged in file and line order, then a count.
    static void Print(const std::vector<ScriptError>& errors, const std::vector<ScriptError>& warnings, std::ostream& out);
};

} // namespace quillora::server::story
