#include "story/Suggestions.h"

#include <algorithm>
#include <cctype>

namespace quillora::server::story {

size_t Suggestions::Distance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string Suggestions::DidYouMean(const std::string& word, const std::vector<std::string>& candidates)
{
    // Short names tolerate one slip, longer ones two; a candidate that starts
    // with the word ("wor" for "worried") counts too.
    const size_t allowed = word.size() <= 4 ? 1 : 2;
    const std::string* best = nullptr;
    size_t bestDistance = allowed + 1;
    for (const auto& c : candidates) {
        if (c == word)
            continue;
        size_t d = Distance(word, c);
        if (word.size() >= 3 && c.rfind(word, 0) == 0)
            d = std::min(d, allowed);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best ? " (did you mean '" + *best + "'?)" : std::string();
}

std::string Suggestions::OneOf(const std::vector<std::string>& candidates, size_t max)
{
    if (candidates.empty() || candidates.size() > max)
        return {};
    std::string out = " (one of: ";
    for (size_t i = 0; i < candidates.size(); ++i)
        out += (i ? ", " : "") + candidates[i];
    return out + ")";
}

std::string Suggestions::Help(const std::string& word, const std::vector<std::string>& candidates, size_t max)
{
    std::string hint = DidYouMean(word, candidates);
    return hint.empty() ? OneOf(candidates, max) : hint;
}

} // namespace quillora::server::story
