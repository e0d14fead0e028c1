#pragma once

#include <string>
#include <vector>

#include "story/ScriptError.h"
#include "story/StoryModel.h"

namespace quillora::server::story {

// Compiles one chapter script into its steps. Scene commands (place, enter,
// leave, weather, filter, phone) hold until changed along the path played;
// event commands (image, sound, vibrate, zoom, cost) belong to the next step
// only; `set` and `if … goto` are steps the player passes over unseen.
class ChapterCompiler {
public:
    explicit ChapterCompiler(const Story& story) : story_(story) { }

    struct VariableUse {
        std::string name;
        int line;
    };
    // What the chapter does with variables, for the story-wide check.
    struct Facts {
        std::vector<VariableUse> textUses; // {name} in texts
        std::vector<VariableUse> conditionUses; // names tested by `if`
        std::vector<VariableUse> sets; // names changed by `set`
        std::vector<VariableUse> inputs; // names typed by the player
    };

    // Errors and warnings go to `errors` (warnings flagged); true when no error was added.
    bool Compile(const std::string& file, const std::string& source, Chapter& chapter, Facts& facts, std::vector<ScriptError>& errors);

private:
    const Story& story_;
};

} // namespace quillora::server::story
