/*
 * Turns a family name, style and pixel size into an open SDL_ttf handle, with a second path that
 * finds a substitute face for a single glyph. Both paths start SDL_ttf on demand, resolve a file
 * through FindFontFile and keep the handle in one shared State. The folder setters discard
 * resolved paths, so the next lookup searches the new folders. Returned handles belong to the
 * cache: callers must not close them, and Clear makes them invalid.
 */
#include "platform/gfx/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/core/Log.h"

#ifndef QUILLORA_DEFAULT_ASSETS_DIR
#define QUILLORA_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Platform {

namespace {

struct State {
    std::string assetsDir = QUILLORA_DEFAULT_ASSETS_DIR;
    std::string systemDir = "/usr/share/fonts/truetype/dejavu";
    std::vector<std::string> fallbackDirs = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/noto"};
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    // Fallback faces by (file, pixel size); null once a file failed to open.
    std::map<std::pair<std::string, int>, TTF_Font*> fallbacks;
    std::map<std::string, std::string> paths;  // file name -> resolved path ("" = missing)
    bool ttfReady = false;
    // Fonts live for the run; closing them at exit keeps leak checkers quiet about it.
    ~State() {
        // Fonts have to be closed before TTF_Quit shuts down the library they depend on.
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        for (auto& [key, font] : fallbacks)
            if (font) TTF_CloseFont(font);
        if (ttfReady) TTF_Quit();
    }
};

State& S() {
    static State s;
    return s;
}

// A failed start is not remembered, so the next request tries again and logs again.
bool EnsureTtf() {
    if (S().ttfReady) return true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        LogError(std::string("cannot start font rendering: ") + TTF_GetError());
        return false;
    }
    S().ttfReady = true;
    return true;
}

struct Face {
    const char* file;
    bool bold;
    bool italic;
};

// The packed family and the styles each file already carries.
constexpr Face kFaces[] = {
    {"DejaVuSans.ttf", false, false},
    {"DejaVuSans-Bold.ttf", true, false},
    {"DejaVuSans-Oblique.ttf", false, true},
    {"DejaVuSans-BoldOblique.ttf", true, true},
};

// Faces tried in order for glyphs the packed family lacks. The CJK collections hold the
// Japanese face first; it carries the Chinese and Korean glyphs as well.
struct FallbackFace {
    const char* file;
    bool bold;
};
constexpr FallbackFace kFallbacks[] = {
    {"NotoSansCJK-Bold.ttc", true},
    {"NotoSansCJK-Regular.ttc", false},
};

}  // namespace

// Open handles stay valid after a folder change: fonts is keyed by full path, so a file found
// elsewhere gets its own entry.
void FontCache::SetAssetsDir(std::string dir) {
    S().assetsDir = std::move(dir);
    S().paths.clear();
}

std::string FontCache::AssetsDir() { return S().assetsDir; }

void FontCache::SetSystemFontDir(std::string dir) {
    S().systemDir = std::move(dir);
    S().paths.clear();
}

void FontCache::SetFallbackFontDirs(std::vector<std::string> dirs) {
    S().fallbackDirs = std::move(dirs);
    S().paths.clear();
}

std::string FontCache::FindFontFile(const std::string& fileName) {
    auto it = S().paths.find(fileName);
    if (it != S().paths.end()) return it->second;
    std::string found;
    std::vector<std::filesystem::path> dirs{std::filesystem::path(S().assetsDir) / "fonts", S().systemDir};
    for (const auto& d : S().fallbackDirs) dirs.emplace_back(d);
    for (const std::filesystem::path& dir : dirs) {
        // With an error_code, an unreadable folder counts as no match instead of throwing.
        std::error_code ec;
        auto p = dir / fileName;
        if (std::filesystem::is_regular_file(p, ec)) {
            found = p.string();
            break;
        }
    }
    // A miss is stored as an empty path too, so an absent file does not cost a disk search on
    // every request.
    S().paths[fileName] = found;
    return found;
}

_TTF_Font* FontCache::Get(const std::string& family, bool bold, bool italic, int sizePx) {
    if (!EnsureTtf()) return nullptr;
    sizePx = std::clamp(sizePx, 1, 1000);
    std::string path;
    int synth = TTF_STYLE_NORMAL;
    bool packed = family == "Regular" || family == "Bold" || family == "Italic" || family == "BoldItalic";
    if (packed) {
        bold = bold || family == "Bold" || family == "BoldItalic";
        italic = italic || family == "Italic" || family == "BoldItalic";
        // Prefer the real face; where it is missing take the nearest one and let SDL_ttf
        // synthesise the rest (an oblique face may not be installed).
        int best = -1;
        // Walks from the most styled face to the plain one and skips faces with a style that was
        // not asked for, because synthesis can add bold or slant but not remove it. Bold italic
        // without the BoldOblique file stops at Oblique and gets synthetic bold.
        for (int i = 3; i >= 0; --i) {
            const Face& f = kFaces[i];
            if ((f.bold && !bold) || (f.italic && !italic)) continue;
            if (!FindFontFile(f.file).empty()) {
                best = i;
                break;
            }
        }
        if (best < 0) {
            LogError("no font file found for " + family);
            return nullptr;
        }
        path = FindFontFile(kFaces[best].file);
        if (bold && !kFaces[best].bold) synth |= TTF_STYLE_BOLD;
        if (italic && !kFaces[best].italic) synth |= TTF_STYLE_ITALIC;
    } else {
        path = FindFontFile(family);
        // The recursion goes one level deep, since Regular is a packed name.
        if (path.empty()) return Get("Regular", bold, italic, sizePx);
        // The styles built into a named file are not known here, so requested ones are
        // synthesised.
        if (bold) synth |= TTF_STYLE_BOLD;
        if (italic) synth |= TTF_STYLE_ITALIC;
    }
    // Built from the resolved face, so "Bold" and "Regular" with bold set share one handle.
    auto key = std::make_tuple(path, sizePx, synth);
    auto it = S().fonts.find(key);
    if (it != S().fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), sizePx);
    if (!font) {
        LogError("cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(font, synth);
    S().fonts[key] = font;
    return font;
}

_TTF_Font* FontCache::FallbackFor(_TTF_Font* primary, char32_t c, bool bold, int sizePx) {
    if (primary && TTF_GlyphIsProvided32(primary, static_cast<Uint32>(c))) return nullptr;
    if (!EnsureTtf()) return nullptr;
    sizePx = std::clamp(sizePx, 1, 1000);
    // The matching weight first, then any face of the chain.
    for (int pass = 0; pass < 2; ++pass) {
        for (const FallbackFace& f : kFallbacks) {
            // For regular weight the first pass tries Regular, the second Bold and then Regular
            // again from its cached entry.
            if (pass == 0 && f.bold != bold) continue;
            auto key = std::make_pair(std::string(f.file), sizePx);
            auto it = S().fallbacks.find(key);
            if (it == S().fallbacks.end()) {
                const std::string path = FindFontFile(f.file);
                TTF_Font* font = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), sizePx, 0);
                if (!path.empty() && !font) LogError("cannot open font " + path + ": " + TTF_GetError());
                // Null is stored as well, so a missing or broken face is tried once per size until
                // Clear.
                it = S().fallbacks.emplace(key, font).first;
            }
            if (it->second && TTF_GlyphIsProvided32(it->second, static_cast<Uint32>(c))) return it->second;
        }
    }
    return nullptr;
}

void FontCache::Clear() {
    // Emptying the maps after closing keeps the State destructor from closing the same handles
    // twice. Folder settings and the started library are kept.
    for (auto& [key, font] : S().fonts) TTF_CloseFont(font);
    S().fonts.clear();
    for (auto& [key, font] : S().fallbacks)
        if (font) TTF_CloseFont(font);
    S().fallbacks.clear();
    S().paths.clear();
}

}  // namespace Platform
