#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Files packed with the application, found by name without extension ("Default/logo",
// "Flags/fr-FR", "Languages/en-US") under <assets>/Resources/. The extensions are tried in
// the order .png .jpg .json .txt .mp3 .ogg .wav, then the name as given. Names that could
// leave the folder (absolute, "..") are refused.
class Resources {
public:
    // <assets>; defaults to the folder built into the program (QUILLORA_DEFAULT_ASSETS_DIR).
    static void SetRoot(const std::filesystem::path& assetsDir);
    static std::filesystem::path Root();

    static std::optional<std::filesystem::path> ResolvePath(std::string_view name);
    static bool Exists(std::string_view name);
    static std::optional<std::string> LoadBytes(std::string_view name);
    // As LoadBytes, without a leading UTF-8 byte-order mark.
    static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace Platform
