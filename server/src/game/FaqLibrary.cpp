/*
 * Reads the FAQ files of a content directory into memory and serves the item arrays from there.
 * Load checks each file in full before storing its array under the language code, so Items can
 * return entries without checking them again. Until Load has stored something, Items returns an
 * empty array.
 */
#include "game/FaqLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/Languages.h"

namespace quillora::server::game {

namespace fs = std::filesystem;

namespace {

bool ValidItem(const nlohmann::json& item)
{
    // Each contains() has to come before the lookup of the same key, because operator[] on a const
    // json object needs the key to exist.
    return item.is_object() && item.contains("id") && item["id"].is_number_integer() && item.contains("name") && item["name"].is_string() &&
        item.contains("description") && item["description"].is_string() && item.contains("show_button") && item["show_button"].is_boolean();
}

} // namespace

bool FaqLibrary::Load(const std::string& contentDir, std::string& error)
{
    std::error_code ec;
    // With ec, a directory that can't be opened gives an empty loop instead of an exception, and
    // the load then fails on the missing fallback file.
    for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "faq", ec)) {
        const auto code = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !util::IsKnownLanguage(code))
            continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
        // which the next check catches.
        auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
            error = entry.path().string() + ": expected an object with an \"items\" array";
            return false;
        }
        for (const auto& item : doc["items"])
            if (!ValidItem(item)) {
                error = entry.path().string() + ": every item needs id, name, description and show_button";
                return false;
            }
        items_[code] = doc["items"];
    }
    if (!items_.count(FALLBACK_LANGUAGE)) {
        error = "faq/" + std::string(FALLBACK_LANGUAGE) + ".json is missing";
        return false;
    }
    return true;
}

const nlohmann::json& FaqLibrary::Items(const std::string& language) const
{
    auto it = items_.find(language);
    if (it == items_.end())
        it = items_.find(FALLBACK_LANGUAGE);
    return it == items_.end() ? empty_ : it->second;
}

} // namespace quillora::server::game
