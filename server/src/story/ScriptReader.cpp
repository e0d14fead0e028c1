/*
 * Turns script source into lines of words, telling text lines from commands by what stands before
 * the first colon. Lines are trimmed, blanks and comments are dropped, then the head is tested; if
 * it fails, the whole line becomes a command. Dropped lines still count in the numbering, so
 * messages point at the right source line.
 */
#include "story/ScriptReader.h"

#include "util/Strings.h"

#include <charconv>
#include <sstream>

namespace quillora::server::story {

namespace {
using util::Trim;
std::vector<std::string> Split(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}
} // namespace

// Plain ASCII ranges keep out the bytes of accented letters, whatever the locale.
bool ScriptReader::IsWord(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// The whole string must be used up: '12a' fails, though out already holds 12.
bool ScriptReader::ParseInt(const std::string& s, int& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::vector<ScriptLine> ScriptReader::Read(const std::string& source)
{
    std::vector<ScriptLine> lines;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = Trim(raw);
        // A byte order mark would otherwise stick to the first word.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line = Trim(line.substr(3));
        if (line.empty() || line[0] == '#')
            continue;
        ScriptLine out;
        out.number = number;
        // Only the first colon splits: 'mara: at 10:30' gives the text 'at 10:30'.
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            auto head = Split(line.substr(0, colon));
            bool allWords = !head.empty() && head.size() <= 4;
            for (const auto& w : head)
                allWords = allWords && IsWord(w);
            if (allWords) {
                out.isText = true;
                out.words = std::move(head);
                out.text = Trim(line.substr(colon + 1));
                lines.push_back(std::move(out));
                continue;
            }
        }
        out.words = Split(line);
        lines.push_back(std::move(out));
    }
    return lines;
}

} // namespace quillora::server::story
