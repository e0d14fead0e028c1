/*
 * Checks a content folder by loading its config, assets and story in turn, then printing what the
 * story compiler reported. Check stops at the first stage that cannot load; after that the story's
 * errors alone decide the exit code, while warnings are only printed.
 */
#include "story/StoryLint.h"

#include <algorithm>
#include <filesystem>

#include "content/AssetLibrary.h"
#include "content/GameConfig.h"
#include "story/StoryLoader.h"

namespace quillora::server::story {

void StoryLint::Print(const std::vector<ScriptError>& errors, const std::vector<ScriptError>& warnings, std::ostream& out)
{
    std::vector<ScriptError> all = errors;
    all.insert(all.end(), warnings.begin(), warnings.end());
    // Stable, so that an error and a warning on the same line keep their order of insertion, the
    // error first.
    std::stable_sort(all.begin(), all.end(),
        [](const ScriptError& a, const ScriptError& b) { return a.file != b.file ? a.file < b.file : a.line < b.line; });
    for (const auto& e : all)
        out << e.Describe() << "\n";
    auto count = [](size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    out << count(errors.size(), "error") << ", " << count(warnings.size(), "warning") << "\n";
}

int StoryLint::Check(const std::string& contentDir, std::ostream& out)
{
    namespace fs = std::filesystem;
    std::string error;
    content::GameConfig config;
    content::AssetLibrary assets;
    if (!fs::is_directory(contentDir)) {
        out << contentDir << ": no such folder\n";
        return 1;
    }
    // Assets are loaded only if the config was, so `error` still holds the message of the loader
    // that failed.
    if (!config.Load((fs::path(contentDir) / "config.json").string(), error) || !assets.Load(contentDir, error)) {
        out << error << "\n";
        return 1;
    }
    Story story;
    std::vector<ScriptError> errors, warnings;
    StoryLoader::Load(contentDir, assets, config.Rules(), story, errors, warnings);
    Print(errors, warnings, out);
    return errors.empty() ? 0 : 1;
}

} // namespace quillora::server::story
