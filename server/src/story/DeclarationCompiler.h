#pragma once

#include <functional>
#include <string>
#include <vector>

#include "story/ScriptError.h"
#include "story/StoryModel.h"

namespace quillora::server::story {

// Compiles the story's declaration file: title, seasons, places,
// characters with their faces, event pictures and sounds.
class DeclarationCompiler {
public:
    using FileCheck = std::function<bool(const std::string& relativePath)>;

    DeclarationCompiler(FileCheck fileExists) : fileExists_(std::move(fileExists)) { }

    void Compile(const std::string& file, const std::string& source, Story& story, std::vector<ScriptError>& errors);

    // Paths in scripts are relative to the content folder and never climb out of it.
    static bool IsSafeRelativePath(const std::string& path);

private:
    FileCheck fileExists_;
};

} // namespace quillora::server::story
