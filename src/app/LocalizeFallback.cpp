/*
 * Answers a text key from one of two sources: the localization manager once it exists, otherwise a
 * small fixed table. The source is chosen anew on each call, so a text fetched early stays as it
 * was until the caller asks again.
 */
#include "app/LocalizeFallback.h"

#include <map>

#include "app/LocalizationManager.h"

namespace Quillora {

namespace {

// The table is built on the first call, so code that runs during static initialisation can use it
// too. The std::less<> comparator lets find take a string_view without building a std::string
// first.
const std::map<std::string, std::string, std::less<>>& Table() {
    static const std::map<std::string, std::string, std::less<>> table{
        {"ALERT_ERRORS_TITLE", "Oops!"},
        {"NETWORK_PROBLEM_RETRY_ASK", "We couldn't reach the story server. Check your connection and try again."},
        {"POPUP_OK", "OK"},
        {"POPUP_YES", "Yes"},
        {"POPUP_NO", "No"},
        {"POPUP_RETRY", "Retry"},
        {"POPUP_QUIT", "Quit"},
        {"LOADING", "Loading..."},
        {"PLACEHOLDER_TAGLINE", "Stories where every choice is yours."},
        {"PLACEHOLDER_BUTTON", "Say hello"},
        {"DEMO_POPUP_TITLE", "Welcome!"},
        {"DEMO_POPUP_MESSAGE", "Your first chapter is almost ready. Shall we begin?"},
        {"DISK_SPACE_ALERT_TITLE", "Not enough space"},
        {"DISK_SPACE_ALERT_TEXT", "Your device is almost full. Free some space so the story can be downloaded."},
    };
    return table;
}

}  // namespace

std::string Localize(std::string_view key) {
    if (Localization::LocalizationManager::Exists())
        return Localization::LocalizationManager::Instance().GetValueForKey(key, false);
    // Reached only while no manager exists; a key the manager lacks is not looked up here.
    const auto& t = Table();
    auto it = t.find(key);
    return it == t.end() ? std::string(key) : it->second;
}

std::vector<std::string> LocalizeFallbackKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, text] : Table()) keys.push_back(key);
    return keys;
}

}  // namespace Quillora
