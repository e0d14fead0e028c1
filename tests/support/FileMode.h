#pragma once

#include <sys/stat.h>

#include <filesystem>

// The permission bits of a file, as a test checks them (0 when it cannot be read).
inline mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    if (stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}
