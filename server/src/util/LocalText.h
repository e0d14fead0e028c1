#pragma once

#include <map>
#include <string>

namespace quillora::server::util {

// A text in several languages. Lookups fall back to English, then to any
// language present, so a missing translation never shows an empty bubble.
class LocalText {
public:
    static constexpr const char* FALLBACK_LANGUAGE = "en-US";

    void Set(const std::string& language, std::string text) { texts_[language] = std::move(text); }
    bool Has(const std::string& language) const { return texts_.count(language) != 0; }
    bool Empty() const { return texts_.empty(); }
    const std::string& Get(const std::string& language) const;
    const std::map<std::string, std::string>& All() const { return texts_; }

private:
    std::map<std::string, std::string> texts_;
};

} // namespace quillora::server::util
