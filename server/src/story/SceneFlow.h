#pragma once

#include <string>
#include <vector>

#include "story/ScriptError.h"
#include "story/StoryModel.h"

namespace quillora::server::story {

// Works out the scene of every step (place, cast and faces, weather,
// filters, phone) by following the scene commands along every path that
// reaches it. Where paths meet, their scenes must agree once the commands
// written at the meeting point are applied; otherwise the writer is asked
// to say how the scene stands there. Also finds steps no path reaches.
class SceneFlow {
public:
    // Returns, for each step, whether a path reaches it.
    static std::vector<bool> Run(
        const Story& story, const std::string& file, Chapter& chapter, bool linksResolved, std::vector<ScriptError>& errors);
};

} // namespace quillora::server::story
