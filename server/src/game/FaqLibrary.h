#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace quillora::server::game {

// The questions and answers of the support screen, one content file per language
// ("faq/<language>.json": {"items": [{"id", "name", "description", "show_button"}]}).
// A language without its own file gets the English entries.
class FaqLibrary {
public:
    static constexpr const char* FALLBACK_LANGUAGE = "en-US";

    // False (with the reason) when a file is broken or the English file is missing.
    bool Load(const std::string& contentDir, std::string& error);
    // The items array for `language`.
    const nlohmann::json& Items(const std::string& language) const;

private:
    std::map<std::string, nlohmann::json> items_;
    nlohmann::json empty_ = nlohmann::json::array();
};

} // namespace quillora::server::game
