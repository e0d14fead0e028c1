#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string_view>

namespace Platform {

// Replaces a file so that a crash at any moment leaves either the old or the new content:
// a temp file in the same folder is written, flushed to disk, renamed over the target, and
// the folder itself is flushed so the rename survives a power loss.
class AtomicFile {
public:
    static bool Write(const std::filesystem::path& target, std::string_view bytes, mode_t mode = 0600);
    // Removes temp files left by a process killed before its rename.
    static void RemoveStaleTemps(const std::filesystem::path& target);
};

}  // namespace Platform
