#pragma once

#include <string>
#include <vector>

#include "story/ScriptError.h"
#include "story/StoryModel.h"

namespace quillora::server::story {

// Compiles one chapter script into its steps. Scene commands (place, enter,
// weather, filter, phone) hold until changed; event commands (image, sound,
// vibrate, zoom, cost) belong to the next step only.
class ChapterCompiler {
public:
    explicit ChapterCompiler(const Story& story) : story_(story) {}

    // Variables used in texts, with the line that uses them, for the story-wide check.
    struct VariableUse {
        std::string name;
        int line;
    };

    bool Compile(const std::string& file, const std::string& source, Chapter& chapter,
                 std::vector<VariableUse>& variableUses, std::vector<std::string>& inputVariables,
                 std::vector<ScriptError>& errors);

private:
    const Story& story_;
};

} // namespace quillora::server::story
