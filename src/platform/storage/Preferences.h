#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// Stored key/value preferences (string, int, float) in one JSON file, mode 0600.
// Every change is written through at once (atomically, see AtomicFile), so a crash never
// loses a value that was set; writing an unchanged value costs nothing. The file is read
// once, on first use. A file that cannot be parsed is moved aside as "<file>.corrupt" and
// the preferences start empty. A file that exists but cannot be read (permission denied,
// a folder in its place) is not a first run: it is left as it is, nothing is written over
// it for the run, and LoadError says why so the game can tell the player. Safe to use from
// any thread.
class Preferences {
public:
    // The game's preferences, stored at Paths::PreferencesFile() (read when first used).
    static Preferences& Instance();
    explicit Preferences(std::filesystem::path file);

    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    // A key holding another type reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes now if anything is unsaved (only after a failed write); true when on disk.
    bool Save();

    // Points the preferences at another file and reads it (used after `--data-dir` is known,
    // and by tests). Unsaved changes to the previous file are written first.
    void Reload(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }
    // Empty when the file was read or is absent (a first run); otherwise why it could not be
    // read. While set, changes stay in memory and the file is never overwritten.
    std::string LoadError() const;

private:
    void EnsureLoaded() const;
    void LoadLocked() const;
    void Changed();
    bool SaveLocked();

    mutable std::recursive_mutex mutex_;
    std::filesystem::path file_;
    mutable nlohmann::json values_ = nlohmann::json::object();
    mutable bool loaded_ = false;
    bool dirty_ = false;
    mutable std::string loadError_;
};

}  // namespace Platform
