/*
 * Keeps the preferences as one JSON object in memory and writes the whole object out after each
 * real change. Public methods that touch the values lock mutex_ and load on demand; setters
 * compare with the stored value, then go through Changed to SaveLocked. dirty_ marks changes not
 * yet on disk, and a non-empty loadError_ blocks saving. The Locked methods, EnsureLoaded and
 * Changed expect the caller to hold the mutex.
 */
#include "platform/storage/Preferences.h"

#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Paths.h"

namespace Platform {

using Json = nlohmann::json;

Preferences& Preferences::Instance() {
    // The file is decided on first use, after the command line has set any `--data-dir`.
    static Preferences prefs{std::filesystem::path()};
    return prefs;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

void Preferences::EnsureLoaded() const {
    if (!loaded_) LoadLocked();
}

void Preferences::LoadLocked() const {
    // Set before any reading, so a failed load is not retried on each access.
    loaded_ = true;
    values_ = Json::object();
    // A const getter may be the first access and file_ is not mutable, hence the cast. Once filled
    // in, the path ignores later SetDataDir calls until Reload.
    auto& self = const_cast<Preferences&>(*this);
    if (self.file_.empty()) self.file_ = Paths::PreferencesFile();
    AtomicFile::RemoveStaleTemps(file_);
    loadError_.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    // Tested by type and before ec, because ec may be set for a missing file too. loadError_ stays
    // empty, so the first change creates the file.
    if (status.type() == std::filesystem::file_type::not_found) return;  // first run
    std::ifstream in;
    // The type is checked before opening, since opening something like a pipe could block.
    if (!ec && std::filesystem::is_regular_file(status)) in.open(file_, std::ios::binary);
    if (!in.is_open() || !in) {
        const int err = ec ? ec.value() : errno;
        loadError_ = "preferences file " + file_.string() + " cannot be read: " +
                     (std::filesystem::is_regular_file(status) ? std::generic_category().message(err)
                                                               : std::string("it is not a regular file"));
        LogError(loadError_ + "; it is kept as it is and nothing is saved this run");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        loadError_ =
            "preferences file " + file_.string() + " cannot be read: " + std::generic_category().message(errno);
        LogError(loadError_ + "; it is kept as it is and nothing is saved this run");
        return;
    }
    // With exceptions off, bad JSON comes back as a discarded value. An empty file counts as
    // damaged, and so does valid JSON that is not an object, such as [1,2].
    Json parsed = Json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Keep the damaged file for inspection rather than overwriting it with the next Set.
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        std::error_code ec;
        // loadError_ stays empty on this path, so later changes may be saved under the original
        // name. The rename replaces an earlier .corrupt file.
        std::filesystem::rename(file_, aside, ec);
        LogError("preferences file " + file_.string() + " is unreadable; moved to " + aside.string() +
                 " and starting with empty preferences");
        return;
    }
    values_ = std::move(parsed);
}

void Preferences::Reload(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    // Must run before file_ changes, or the old values would be written to the new file. An empty
    // new path selects Paths::PreferencesFile() again.
    if (dirty_) SaveLocked();
    file_ = std::move(file);
    dirty_ = false;
    LoadLocked();
}

void Preferences::Changed() {
    // Set before saving, so a failed write stays pending; the next change or Save writes the whole
    // object and so includes it.
    dirty_ = true;
    SaveLocked();
}

bool Preferences::Save() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return !dirty_ || SaveLocked();
}

std::string Preferences::LoadError() const {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return loadError_;
}

bool Preferences::SaveLocked() {
    // The stored progress is still in the unreadable file: writing would destroy it.
    if (!loadError_.empty()) return false;
    // The folder is ensured on each save, so one deleted while running is made again. A bare file
    // name has no parent to create.
    if (!file_.has_parent_path() || Paths::EnsureDir(file_.parent_path())) {
        if (AtomicFile::Write(file_, values_.dump(1), 0600)) {
            dirty_ = false;
            return true;
        }
    }
    return false;
}

// The value must be valid UTF-8, because dump throws on other bytes. A key that held another type
// is overwritten and changes type.
void Preferences::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
    values_[std::string(key)] = std::string(value);
    Changed();
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->is_number_integer() && it->get<int64_t>() == value) return;
    values_[std::string(key)] = value;
    Changed();
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return fallback;
    int64_t v = it->get<int64_t>();
    // Non-negative JSON integers are parsed as unsigned. 18446744073709551615 would turn into -1
    // as int64_t and pass the range check below, so large unsigned values are refused first.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return fallback;
    // Catches values below the int range, such as -3000000000, which the cast would otherwise
    // change.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

void Preferences::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    // Widening float to double is exact, so setting 0.1f again matches the stored number and skips
    // the write.
    if (it != values_.end() && it->is_number_float() && it->get<double>() == static_cast<double>(value)) return;
    // Stored as a JSON float even when whole, so the type survives a reload.
    values_[std::string(key)] = static_cast<double>(value);
    Changed();
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    // An integer entry is not converted: 3 in the file gives the fallback, 3.0 gives 3.0f.
    return it != values_.end() && it->is_number_float() ? static_cast<float>(it->get<double>()) : fallback;
}

// True whatever the type of the entry, so a typed getter may still return its fallback for a key
// that exists.
bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return values_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    // erase returns how many entries it removed, so deleting an absent key writes nothing.
    if (values_.erase(std::string(key)) > 0) Changed();
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    if (values_.empty()) return;
    values_ = Json::object();
    Changed();
}

}  // namespace Platform
