/*
 * Builds the hint that ends an error message from a mistyped word and the list of names that would
 * have been accepted. Help tries for one close name first and lists the candidates only when there
 * is none. Closeness is an edit distance, compared with a limit that depends on the word's length.
 */
#include "story/Suggestions.h"

#include <algorithm>
#include <cctype>

namespace quillora::server::story {

// Edit distance where swapping two neighbouring letters counts as one slip.
size_t Suggestions::Distance(const std::string& a, const std::string& b)
{
    auto same = [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); };
    const size_t n = a.size(), m = b.size();
    // d[i][j] is the cost of turning the first i bytes of a into the first j bytes of b.
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // "form" against "from": at i = j = 3 the crossed letters match, so the cost is
            // d[1][1] + 1 = 1 instead of 2.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

std::string Suggestions::DidYouMean(const std::string& word, const std::vector<std::string>& candidates)
{
    // Short names tolerate one slip, longer ones two; a candidate that starts
    // with the word ("wor" for "worried") counts too.
    const size_t allowed = word.size() <= 4 ? 1 : 2;
    const std::string* best = nullptr;
    // Starting one above the limit rejects anything farther away; on a tie the earlier candidate
    // stays.
    size_t bestDistance = allowed + 1;
    for (const auto& c : candidates) {
        if (c == word)
            continue;
        size_t d = Distance(word, c);
        // "wor" is 4 edits from "worried" but its limit is 1, so the prefix lowers the distance to
        // 1.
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
