#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

// Joins a relative name from outside (a resource name, a packaged file name) to a root folder,
// refusing anything that could leave the root: absolute paths, "..", empty names, NUL bytes.
std::optional<std::filesystem::path> JoinConfined(const std::filesystem::path& root, std::string_view relative);

}  // namespace Platform
