/*
 * Reads packaged files by exact relative path under the root set through Resources::SetRoot, with
 * no extension search.
 */
#include "platform/storage/StreamingAssets.h"

#include "platform/storage/FileBytes.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SafePath.h"

namespace Platform {

std::filesystem::path StreamingAssets::Root() { return Resources::Root() / "StreamingAssets"; }

bool StreamingAssets::Exists(std::string_view relPath) {
    auto path = JoinConfined(Root(), relPath);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::string> StreamingAssets::ReadBytes(std::string_view relPath) {
    if (!Exists(relPath)) return std::nullopt;
    // Whether JoinConfined gives a value depends on relPath alone and Exists has accepted it, so
    // the dereference holds.
    return ReadFileBytes(*JoinConfined(Root(), relPath));
}

}  // namespace Platform
