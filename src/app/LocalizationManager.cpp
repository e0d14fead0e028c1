/*
 * Turns text keys into the player's language using one in-memory dictionary held by a single
 * shared component. A lookup reads the packed dictionary on demand if none is held, while
 * LoadDictionary weighs the packed file against a downloaded one and keeps the winner. A language
 * change empties the dictionary, and both that and LoadDictionary raise OnDictionaryChanged so
 * listeners can read their texts again.
 */
#include "app/LocalizationManager.h"

#include <charconv>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/ActionEvents.h"
#include "app/LanguageTables.h"
#include "app/ManagerObject.h"
#include "app/TextCase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/Resources.h"

namespace Quillora::Localization {

namespace {

Platform::Handle<LocalizationManager>& localizationInstance() {
    static Platform::Handle<LocalizationManager> h;
    return h;
}

// A function-local static is built on first use, so a source can be installed before any manager
// exists.
LocalizationManager::DictionarySource& downloadedSource() {
    static LocalizationManager::DictionarySource source;
    return source;
}

}  // namespace

LocalizationManager& LocalizationManager::Instance() {
    return Helpers::FindOrCreateManager(localizationInstance(), OBJECT_NAME);
}

bool LocalizationManager::Exists() { return static_cast<bool>(localizationInstance()); }

void LocalizationManager::SetDownloadedDictionarySource(DictionarySource source) {
    downloadedSource() = std::move(source);
}

// languageSubscription_ stays 0 here; copying the id would let the copy's OnDestroy cancel the
// original's subscription.
LocalizationManager::LocalizationManager(const LocalizationManager& other)
    : Platform::ComponentT<LocalizationManager>(), localTextDictionary(other.localTextDictionary) {}

void LocalizationManager::Awake() {
    // The first instance to wake keeps the handle; a later copy does not displace it while it
    // lives.
    if (!localizationInstance()) localizationInstance() = this;
    // Dropping the dictionary tells every label on screen, which reads the new language's
    // packed texts at once; start-up then downloads the language file and chooses again.
    languageSubscription_ = ActionEvents::OnLanguageChanged.Subscribe([this] { DropDictionary(); });
}

void LocalizationManager::OnDestroy() {
    // The subscribed lambda captures this, so it must be gone before the object is. An id of 0
    // means Awake never subscribed.
    if (languageSubscription_) ActionEvents::OnLanguageChanged.Unsubscribe(languageSubscription_);
    languageSubscription_ = 0;
}

std::string LocalizationManager::GetValueForKey(const char* key, bool shouldCapitalize) {
    if (!key) {
        Platform::LogWarning("Key sent to LocalizationManager.GetValueForKey is null");
        return "missing_key";
    }
    return GetValueForKey(std::string_view(key), shouldCapitalize);
}

std::string LocalizationManager::GetValueForKey(std::string_view key, bool shouldCapitalize) {
    // Only the packed file is tried here; a downloaded one comes in solely through LoadDictionary.
    // If the read fails, the member stays empty and the next lookup tries again.
    if (!localTextDictionary) localTextDictionary = ReadPackedDictionary(LanguageTables::GetLocaleCode());
    if (localTextDictionary) {
        auto it = localTextDictionary->find(key);
        if (it != localTextDictionary->end()) return shouldCapitalize ? TextCase::ToUpper(it->second) : it->second;
    }
    Platform::LogWarning("Localization Text for key: " + std::string(key) + " is missing.");
    return std::string(key);
}

std::string LocalizationManager::GetValueForKey(std::string_view key, bool shouldCapitalize,
                                                const Placeholders::Values& values) {
    // Values go in after the upper-casing, so a player's name, for instance, is not capitalized
    // with the text.
    return Placeholders::Replace(GetValueForKey(key, shouldCapitalize), values);
}

void LocalizationManager::LoadDictionary() {
    std::string code = LanguageTables::GetLocaleCode();
    auto packed = ReadPackedDictionary(code);
    auto downloaded = ReadDownloadedDictionary(code);
    if (!downloaded) {
        localTextDictionary = std::move(packed);
    } else if (!packed) {
        localTextDictionary = std::move(downloaded);
    } else if (TranslationVersion(*downloaded) > TranslationVersion(*packed)) {
        localTextDictionary = std::move(downloaded);
    } else {
        localTextDictionary = std::move(packed);
    }
    if (!localTextDictionary) Platform::LogWarning("no dictionary for language " + code);
    OnDictionaryChanged.Raise();
}

void LocalizationManager::DropDictionary() {
    // Must precede the event: a listener that looks up a text while handling it then triggers a
    // fresh read instead of getting the old language.
    localTextDictionary.reset();
    OnDictionaryChanged.Raise();
}

std::optional<LocalizationManager::Dictionary> LocalizationManager::ReadPackedDictionary(std::string_view code) {
    auto text = Platform::Resources::LoadText(std::string(PACKED_PREFIX) + std::string(code));
    if (!text) return std::nullopt;
    auto dictionary = ParseDictionary(*text);
    if (!dictionary) Platform::LogWarning("packed dictionary of " + std::string(code) + " is not a JSON object");
    return dictionary;
}

std::optional<LocalizationManager::Dictionary> LocalizationManager::ReadDownloadedDictionary(std::string_view code) {
    auto& source = downloadedSource();
    if (!source) return std::nullopt;
    auto map = source(std::string(DOWNLOADED_KEY_PREFIX) + std::string(code));
    if (!map) return std::nullopt;
    // Rebuilt because Dictionary uses the transparent std::less<>, which lets find take a
    // string_view without building a string.
    return Dictionary(map->begin(), map->end());
}

int LocalizationManager::TranslationVersion(const Dictionary& dictionary) {
    auto it = dictionary.find(VERSION_KEY);
    if (it == dictionary.end()) return 0;
    const std::string& s = it->second;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be a number: "12b" stops at the b and gives 0, as does a value too
    // large for int.
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

std::optional<LocalizationManager::Dictionary> LocalizationManager::ParseDictionary(std::string_view json) {
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Dictionary out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) out[it.key()] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean()) out[it.key()] = v.dump();
    }
    return out;
}

}  // namespace Quillora::Localization
