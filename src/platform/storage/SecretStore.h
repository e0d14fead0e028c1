#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// Secrets of the session (bearer tokens) kept apart from the ordinary preferences, in their
// own file of the data folder that only the user can read (0600), replaced atomically on
// every change. Values are never logged; messages name the key at most. Safe from any thread.
class SecretStore {
public:
    // The game's store at Paths::DataDir()/secrets.json, decided on first use (after the
    // command line has set any `--data-dir`).
    static SecretStore& Instance();
    explicit SecretStore(std::filesystem::path file);

    // False when the value could not be written to disk (it is still kept for this run).
    bool Set(std::string_view key, std::string_view value);
    std::optional<std::string> Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    bool Delete(std::string_view key);

    // Points the store at another file and reads it (tests, `--data-dir` known late).
    void Reload(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

private:
    void EnsureLoaded() const;
    void LoadLocked() const;
    bool SaveLocked();

    mutable std::mutex mutex_;
    mutable std::filesystem::path file_;
    mutable nlohmann::json values_ = nlohmann::json::object();
    mutable bool loaded_ = false;
};

}  // namespace Platform
