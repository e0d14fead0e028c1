#pragma once

#include <string>
#include <vector>

namespace quillora::server::story {

// The helping ends of error messages: a close name the writer probably
// meant, or the whole list when it is short.
class Suggestions {
public:
    // " (did you mean 'smile'?)" when one candidate is close to `word`, else "".
    static std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates);
    // " (one of: a, b, c)" when there are at most `max` candidates, else "".
    static std::string OneOf(const std::vector<std::string>& candidates, size_t max = 12);
    // DidYouMean, or OneOf when nothing is close.
    static std::string Help(const std::string& word, const std::vector<std::string>& candidates, size_t max = 12);

    static size_t Distance(const std::string& a, const std::string& b);
};

} // namespace quillora::server::story
