/*
 * Reads a file in binary mode, so its bytes arrive unchanged.
 */
#include "platform/storage/FileBytes.h"

#include <fstream>
#include <sstream>

namespace Platform {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file sets failbit on out, not badbit on in, so it yields an empty string.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

}  // namespace Platform
