#pragma once

#include <string>
#include <vector>

#include "story/StoryModel.h"

namespace quillora::server::story {

// Progress is stored under a step's name, not its position, so that edits
// elsewhere in the chapter do not move a player. A step with a label is
// named after its first label; any other after what it is and says
// ("mara-3f2a9c1e": speaker and a digest of the English text), with "-2",
// "-3"… for repeats.
class StepNames {
public:
    static void Assign(Chapter& chapter);

    struct Resume {
        int step = 0;
        bool moved = false; // the stored name is gone: the player resumes elsewhere
        std::string via; // the surviving name the player resumes at, empty at the start
    };
    // Where a player stored at `name`, having passed `trail` (most recent
    // first), resumes: the step of that name, else the latest step of the
    // trail that still exists, else the chapter's first step. A stored
    // position from before names (empty name) keeps its index when valid.
    static Resume Find(const Chapter& chapter, const std::string& name, const std::vector<std::string>& trail, int legacyIndex);
};

} // namespace quillora::server::story
