#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppEvent.h"
#include "app/Placeholders.h"
#include "platform/core/Component.h"

namespace Quillora::Localization {

// Holds the dictionary of the current language and answers every text the player reads.
// Each language has a dictionary packed with the application ("Languages/<code>"); the
// server can send a newer one, which start-up downloads into the asset cache. A missing
// key or dictionary never fails: the key itself is shown and a warning is logged.
class LocalizationManager : public Platform::ComponentT<LocalizationManager> {
public:
    static constexpr const char* OBJECT_NAME = "_LocalizationManager";
    static constexpr const char* PACKED_PREFIX = "Languages/";
    static constexpr const char* DOWNLOADED_KEY_PREFIX = "game_json_localize_";
    static constexpr const char* VERSION_KEY = "TranslationVersionId";

    using Dictionary = std::map<std::string, std::string, std::less<>>;
    // Reads an asset-cache entry as a flat map of strings; none when missing or unreadable.
    using DictionarySource = std::function<std::optional<std::map<std::string, std::string>>(const std::string& key)>;

    // Raised whenever the dictionary in force is replaced, so every label shown reads the new one.
    static inline AppEvent OnDictionaryChanged;

    // Created on first use under OBJECT_NAME in the current scene, kept for the run.
    static LocalizationManager& Instance();
    static bool Exists();

    // Where downloaded language files are read from (the asset cache); start-up installs it.
    static void SetDownloadedDictionarySource(DictionarySource source);

    LocalizationManager() = default;
    // A copy holds the same dictionary but subscribes on its own.
    LocalizationManager(const LocalizationManager& other);
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    std::optional<Dictionary> localTextDictionary;

    // The text of `key`, upper-cased when asked; the key itself when it is missing. A null
    // key reads "missing_key".
    std::string GetValueForKey(const char* key, bool shouldCapitalize = true);
    std::string GetValueForKey(std::string_view key, bool shouldCapitalize = true);
    std::string GetValueForKey(const std::string& key, bool shouldCapitalize = true) {
        return GetValueForKey(std::string_view(key), shouldCapitalize);
    }
    // The same, with "{{ name }}" placeholders filled after the lookup.
    std::string GetValueForKey(std::string_view key, bool shouldCapitalize, const Placeholders::Values& values);

    // Chooses between the packed and the downloaded dictionary of the current language:
    // the downloaded one only when its version is strictly newer.
    void LoadDictionary();
    bool IsDictionaryLoaded() const { return localTextDictionary.has_value(); }
    // The language changed: the next lookup or LoadDictionary reads the new language.
    void DropDictionary();

    static std::optional<Dictionary> ReadPackedDictionary(std::string_view code);
    static std::optional<Dictionary> ReadDownloadedDictionary(std::string_view code);
    // The dictionary's "TranslationVersionId" as a decimal integer, 0 when absent or not one.
    static int TranslationVersion(const Dictionary& dictionary);
    // A dictionary file's text: one JSON object of strings. Numbers and booleans read as
    // their text (version ids are sometimes written as numbers); anything else is skipped.
    static std::optional<Dictionary> ParseDictionary(std::string_view json);

    void Awake() override;
    void OnDestroy() override;

private:
    AppEvent::Id languageSubscription_ = 0;
};

}  // namespace Quillora::Localization
