#pragma once

#include <string>
#include <vector>

struct _TTF_Font;

namespace Platform {

// Opened fonts, kept for the whole run per (file, pixel size, synthesised style): opening a
// font costs far more than laying out a line, and SDL_ttf drops its glyph cache on every
// style change, so each style gets its own handle. Main thread only.
class FontCache {
public:
    // `family` is "Regular", "Bold", "Italic", "BoldItalic" or a font file name; bold and
    // italic add to what the family already is. Null when no font file can be found.
    static _TTF_Font* Get(const std::string& family, bool bold, bool italic, int sizePx);

    // Fonts are looked up in <assets>/fonts first, then in the system font folder.
    static void SetAssetsDir(std::string dir);
    static std::string AssetsDir();
    static void SetSystemFontDir(std::string dir);
    // Folders searched after the system font folder, for the fallback faces.
    static void SetFallbackFontDirs(std::vector<std::string> dirs);

    // A face that has the glyph `c` which `primary` lacks, at the same size and weight: the
    // fallback chain (Noto CJK for Japanese, Chinese and Korean) is opened only when a text
    // first needs it. Null when no face has the glyph (it is drawn with `primary`).
    static _TTF_Font* FallbackFor(_TTF_Font* primary, char32_t c, bool bold, int sizePx);
    // Path of a font file by name, or empty when neither folder has it.
    static std::string FindFontFile(const std::string& fileName);
    static void Clear();
};

}  // namespace Platform
