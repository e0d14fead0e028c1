#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// The whole content of a file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace Platform
