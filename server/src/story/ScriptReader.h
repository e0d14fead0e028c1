#pragma once

#include <string>
#include <vector>

namespace quillora::server::story {

// One meaningful line of a script. A line is either a text line, whose head
// of one to four words ends with a colon ("mara smile: Hello." or
// "fr: Bonjour."), or a command line of blank-separated words
// ("place harbor"). Blank lines and lines starting with '#' are skipped.
struct ScriptLine {
    int number = 0;
    bool isText = false;
    std::vector<std::string> words; // the head of a text line, or every word of a command
    std::string text; // what follows the colon, trimmed
};

class ScriptReader {
public:
    static std::vector<ScriptLine> Read(const std::string& source);
    static bool IsWord(const std::string& s);
    static bool ParseInt(const std::string& s, int& out);
};

} // namespace quillora::server::story
