/*
 * Resolves the data and config folders from one override or the environment, and creates them on
 * the way out. DataDir and ConfigDir take g_mutex just long enough to pick the path, then call
 * EnsureDir unlocked. They return the path even when creation fails, so a caller learns of it when
 * it uses the folder.
 */
#include "platform/storage/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/core/Log.h"

namespace Platform {

namespace {
std::mutex g_mutex;
std::filesystem::path g_override;

std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    // XDG says relative values are invalid and must be ignored.
    if (const char* v = std::getenv(variable); v && *v == '/') return std::filesystem::path(v) / "quillora";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::path("/tmp");
    // With HOME=/home/u and ".config" this gives /home/u/.config/quillora; an unset or empty HOME
    // puts the same tree under /tmp.
    return base / fallbackUnderHome / "quillora";
}
}  // namespace

void Paths::SetDataDir(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    // Made absolute so that a later change of working directory does not move it; empty stays
    // empty because that means no override.
    g_override = dir.empty() ? dir : std::filesystem::absolute(dir);
}

std::filesystem::path Paths::DataDir() {
    std::filesystem::path dir;
    {
        std::lock_guard lock(g_mutex);
        dir = g_override.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : g_override;
    }
    EnsureDir(dir);
    return dir;
}

std::filesystem::path Paths::ConfigDir() {
    std::filesystem::path dir;
    {
        std::lock_guard lock(g_mutex);
        dir = g_override.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : g_override;
    }
    EnsureDir(dir);
    return dir;
}

std::filesystem::path Paths::PreferencesFile() { return ConfigDir() / "preferences.json"; }

bool Paths::EnsureDir(const std::filesystem::path& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    // Parents are made first by recursion, which stops at an existing folder, at the root (its own
    // parent) or at a single relative name.
    if (dir.has_parent_path() && dir.parent_path() != dir && !EnsureDir(dir.parent_path())) return false;
    // EEXIST is accepted because another thread or process may have just created it; the final
    // check still rejects a plain file there.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        LogError("cannot create folder " + dir.string());
        return false;
    }
    return std::filesystem::is_directory(dir, ec);
}

}  // namespace Platform
