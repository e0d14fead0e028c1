#include "platform/storage/Resources.h"

#include <mutex>

#include "platform/storage/FileBytes.h"
#include "platform/storage/SafePath.h"

#ifndef QUILLORA_DEFAULT_ASSETS_DIR
#define QUILLORA_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Platform {

namespace {
std::mutex g_resourcesMutex;
std::filesystem::path g_root = QUILLORA_DEFAULT_ASSETS_DIR;

constexpr const char* kExtensions[] = {".png", ".jpg", ".json", ".txt", ".mp3", ".ogg", ".wav"};

// The error_code overload makes a missing or inaccessible path read as false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& assetsDir) {
    std::lock_guard lock(g_resourcesMutex);
    g_root = assetsDir;
}

std::filesystem::path Resources::Root() {
    std::lock_guard lock(g_resourcesMutex);
    return g_root;
}

std::optional<std::filesystem::path> Resources::ResolvePath(std::string_view name) {
    auto base = JoinConfined(Root() / "Resources", name);
    if (!base) return std::nullopt;
    // The order decides between files of the same name: with logo.png and logo.json both present,
    // "logo" gives the image.
    for (const char* ext : kExtensions) {
        std::filesystem::path candidate = *base;
        // Appends to the name and replaces nothing, so "v1.2" is tried as "v1.2.png".
        candidate += ext;
        if (IsFile(candidate)) return candidate;
    }
    if (IsFile(*base)) return base;
    return std::nullopt;
}

bool Resources::Exists(std::string_view name) { return ResolvePath(name).has_value(); }

std::optional<std::string> Resources::LoadBytes(std::string_view name) {
    auto path = ResolvePath(name);
    if (!path) return std::nullopt;
    return ReadFileBytes(*path);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto bytes = LoadBytes(name);
    if (bytes && bytes->starts_with("\xEF\xBB\xBF")) bytes->erase(0, 3);
    return bytes;
}

}  // namespace Platform
