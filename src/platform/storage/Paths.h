#pragma once

#include <filesystem>

namespace Platform {

// Where the game keeps what must survive a restart. `--data-dir` overrides both folders;
// otherwise the XDG base directories are used. Folders are created on first use, readable
// only by their user (0700).
class Paths {
public:
    // Empty path returns to the XDG defaults.
    static void SetDataDir(const std::filesystem::path& dir);
    // $XDG_DATA_HOME/quillora, ~/.local/share/quillora, or the override.
    static std::filesystem::path DataDir();
    // $XDG_CONFIG_HOME/quillora, ~/.config/quillora, or the override.
    static std::filesystem::path ConfigDir();
    static std::filesystem::path PreferencesFile();
    // mkdir -p with mode 0700 for the folders it creates; false when the path cannot be made.
    static bool EnsureDir(const std::filesystem::path& dir);
};

}  // namespace Platform
