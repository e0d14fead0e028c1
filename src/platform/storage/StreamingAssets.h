#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Files packaged under <assets>/StreamingAssets/, by relative path with extension.
// Paths that could leave the folder are refused (read as absent).
class StreamingAssets {
public:
    static std::filesystem::path Root();
    static bool Exists(std::string_view relPath);
    static std::optional<std::string> ReadBytes(std::string_view relPath);
};

}  // namespace Platform
