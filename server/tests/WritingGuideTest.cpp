/*
 * Pulls the fenced examples out of WRITING.md and compiles each chapter example against the
 * guide's own story declarations. What the compiler reports, line numbers included, must equal
 * what the "# error: " comments inside the example announce, so an example without them has to
 * compile with no error and no warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "story/StoryLoader.h"

namespace quillora::server::story::writing_guide_test {
namespace {

struct Block {
    // Can also be "other", for fences with a different tag; the test skips those.
    std::string kind; // "story", "chapter", "chapter-error"
    std::string text;
    // Counted from 1, at the opening fence.
    int line; // in the guide, for messages
};

// The guide's fenced examples, by their tag.
std::vector<Block> Examples()
{
    std::ifstream in(std::filesystem::path(QUILLORA_SERVER_CONTENT_DIR).parent_path() / "WRITING.md");
    EXPECT_TRUE(in) << "server/WRITING.md is missing";
    std::vector<Block> out;
    std::string line;
    // Points into `out`, whose elements may move when it grows. Blocks are added only while this
    // is null, and it is then set to the new last one.
    Block* open = nullptr;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("```", 0) == 0) {
            std::string tag = line.substr(3);
            // Inside a block, a fence line closes it, whatever follows the backticks.
            if (open) {
                open = nullptr;
            } else if (tag == "story" || tag == "chapter" || tag == "chapter-error") {
                out.push_back({tag, "", n});
                open = &out.back();
            } else if (!tag.empty()) {
                // Opened like the others so that its closing fence is taken as a close. A fence
                // without a tag opens nothing, and its lines are passed over.
                out.push_back({"other", "", n});
                open = &out.back();
            }
            continue;
        }
        if (open)
            open->text += line + "\n";
    }
    return out;
}

TEST(WritingGuideTest, EveryExampleCompilesAndEveryErrorShownIsTheOneReported)
{
    auto blocks = Examples();
    std::string declarations;
    // If the guide has several story blocks, the last one is used for all chapters.
    for (const auto& b : blocks)
        if (b.kind == "story")
            declarations = b.text;
    ASSERT_FALSE(declarations.empty()) << "the guide shows a declaration file";
    int chapters = 0, mistakes = 0;
    for (const auto& b : blocks) {
        if (b.kind != "chapter" && b.kind != "chapter-error")
            continue;
        SCOPED_TRACE("WRITING.md:" + std::to_string(b.line));
        Story story;
        std::vector<ScriptError> errors, warnings;
        content::GameRules rules;
        StoryLoader::Compile("story/story.qs", declarations, {{"example.qs", b.text}}, nullptr, rules, story, errors, warnings);
        std::vector<std::string> got, expected;
        for (const auto& e : errors)
            got.push_back(std::to_string(e.line) + ": " + e.message);
        for (const auto& e : warnings)
            got.push_back(std::to_string(e.line) + ": warning: " + e.message);
        // "# error: MESSAGE" stands right above the line the error is reported on.
        std::istringstream lines(b.text);
        std::string l;
        std::string pending;
        for (int n = 1; std::getline(lines, l); ++n) {
            if (l.rfind("# error: ", 0) == 0) {
                pending = l.substr(9);
            } else if (!pending.empty()) {
                expected.push_back(std::to_string(n) + ": " + pending);
                pending.clear();
            }
        }
        // Order counts: errors come first, then warnings, whose expected text begins with
        // "warning: ".
        EXPECT_EQ(got, expected);
        (b.kind == "chapter" ? chapters : mistakes)++;
        EXPECT_EQ(b.kind == "chapter-error", !expected.empty()) << "an error example says which error it shows";
    }
    // Without these minimums the test would pass on a guide whose examples are no longer found.
    EXPECT_GE(chapters, 5);
    EXPECT_GE(mistakes, 2);
}

} // namespace
} // namespace quillora::server::story::writing_guide_test
