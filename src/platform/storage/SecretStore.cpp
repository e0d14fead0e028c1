/*
 * Holds string secrets as one JSON object in memory and rewrites the whole file when a value is
 * changed or deleted. Access goes through mutex_, with the file read on first use; EnsureLoaded,
 * LoadLocked and SaveLocked expect the lock to be held. Unlike in Preferences, a failed load does
 * not block saving: the store starts empty and the next change writes the file.
 */
#include "platform/storage/SecretStore.h"

#include <sys/stat.h>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileBytes.h"
#include "platform/storage/Paths.h"

namespace Platform {

using Json = nlohmann::json;

SecretStore& SecretStore::Instance() {
    static SecretStore store{std::filesystem::path()};
    return store;
}

SecretStore::SecretStore(std::filesystem::path file) : file_(std::move(file)) {}

void SecretStore::EnsureLoaded() const {
    if (!loaded_) LoadLocked();
}

void SecretStore::LoadLocked() const {
    // Set first, so a missing or damaged file is not read again on each call.
    loaded_ = true;
    values_ = Json::object();
    // Resolved once; an empty path passed to Reload brings it back here.
    if (file_.empty()) file_ = Paths::DataDir() / "secrets.json";
    AtomicFile::RemoveStaleTemps(file_);
    struct stat st {};
    if (::lstat(file_.c_str(), &st) != 0) return;  // nothing stored yet
    // 077 covers the group and other bits: 0644 leaves 044 and is narrowed, 0600 leaves 0.
    if ((st.st_mode & 077) != 0) {
        // A copy or an old umask may have widened it; secrets stay readable by the user only.
        ::chmod(file_.c_str(), 0600);
        LogWarning("secret store " + file_.string() + " was readable by others; restricted to its user");
    }
    auto bytes = ReadFileBytes(file_);
    if (!bytes) {
        LogError("secret store " + file_.string() + " cannot be read; starting empty");
        return;
    }
    Json parsed = Json::parse(*bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // A damaged file holds nothing usable; the next Set replaces it.
        LogError("secret store " + file_.string() + " is unreadable; starting empty");
        return;
    }
    values_ = std::move(parsed);
}

bool SecretStore::SaveLocked() {
    if (file_.has_parent_path() && !Paths::EnsureDir(file_.parent_path())) return false;
    if (AtomicFile::Write(file_, values_.dump(), 0600)) return true;
    LogError("secret store " + file_.string() + " could not be written");
    return false;
}

bool SecretStore::Set(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->is_string() && it->get_ref<const std::string&>() == value) return true;
    values_[std::string(key)] = std::string(value);
    // The new value is already in memory, so Get returns it even when this reports false.
    return SaveLocked();
}

std::optional<std::string> SecretStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    // An entry of another type, possible in a file edited by hand, reads as absent.
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Must not lock here: Get takes mutex_, which is not recursive, so a second lock would deadlock.
bool SecretStore::Has(std::string_view key) const { return Get(key).has_value(); }

bool SecretStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    // An absent key is already the wanted result, so it succeeds without a write.
    if (it == values_.end()) return true;
    values_.erase(it);
    return SaveLocked();
}

// Discards the values in memory for those of the new file; nothing is written to the old one
// first.
void SecretStore::Reload(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    LoadLocked();
}

}  // namespace Platform
