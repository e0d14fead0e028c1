#pragma once

#include <string>
#include <vector>

#include "content/AssetLibrary.h"
#include "content/GameConfig.h"
#include "story/ScriptError.h"
#include "story/StoryModel.h"

namespace quillora::server::story {

// Reads story/story.qs and every story/chapters/*.qs, compiles them and
// checks the story as a whole: chapter order, links between chapters,
// variables, loops, and that a new player can finish the first chapter on
// the starting energy whatever they choose.
class StoryLoader {
public:
    // Errors go to `errors`, warnings to `warnings`, each sorted by file and line.
    static bool Load(const std::string& contentDir, const content::AssetLibrary& assets, const content::GameRules& rules, Story& story,
        std::vector<ScriptError>& errors, std::vector<ScriptError>& warnings);

    // Compiles sources given in memory (the tests' way in).
    static bool Compile(const std::string& declarationsFile, const std::string& declarations,
        const std::vector<std::pair<std::string, std::string>>& chapterFiles, const content::AssetLibrary* assets,
        const content::GameRules& rules, Story& story, std::vector<ScriptError>& errors, std::vector<ScriptError>& warnings);

    // The most energy any way through the chapter can cost, or -1 when the steps loop.
    static int MaxCost(const Chapter& chapter, int& loopLine);
};

} // namespace quillora::server::story
