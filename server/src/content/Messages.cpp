/*
 * Reads a JSON file of message keys, each mapping languages to texts, into a map that Get then
 * searches, falling back to the key.
 */
#include "content/Messages.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quillora::server::content {

bool Messages::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        // A key with an empty object passes but is not stored, so Get returns the key; texts that
        // are not strings are skipped without an error.
        if (!value.is_object()) {
            error = path + ": " + key + " must map languages to texts";
            return false;
        }
        for (auto& [lang, text] : value.items())
            if (text.is_string())
                texts_[key].Set(lang, text.get<std::string>());
    }
    return true;
}

std::string Messages::Get(const std::string& key, const std::string& language) const
{
    auto it = texts_.find(key);
    return it == texts_.end() ? key : it->second.Get(language);
}

} // namespace quillora::server::content
