#include "platform/gfx/LineBreak.h"

#include <algorithm>
#include <iterator>

namespace Platform {

namespace {

struct CodeRange {
    char32_t first, last;
};

template <size_t N>
bool InBreakTable(const CodeRange (&table)[N], char32_t c) {
    // Tables are sorted by their first code point.
    auto it = std::upper_bound(std::begin(table), std::end(table), c,
                               [](char32_t v, const CodeRange& r) { return v < r.first; });
    return it != std::begin(table) && c <= std::prev(it)->last;
}

// Characters set one to a cell, between which a line may break: ideographs, kana, hangul
// syllables, CJK punctuation and full-width forms.
constexpr CodeRange kIdeographic[] = {
    {0x2E80, 0x2FFF},    // radicals, ideographic description
    {0x3001, 0x303F},    // CJK symbols and punctuation (U+3000 is a space)
    {0x3040, 0x30FF},    // hiragana, katakana
    {0x3100, 0x312F},    // bopomofo
    {0x3130, 0x318F},    // hangul compatibility jamo
    {0x3190, 0x31FF},    // kanbun, bopomofo extended, strokes, katakana extensions
    {0x3200, 0x33FF},    // enclosed CJK, CJK compatibility
    {0x3400, 0x4DBF},    // ideographs extension A
    {0x4E00, 0x9FFF},    // unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xAC00, 0xD7A3},    // hangul syllables
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFE30, 0xFE4F},    // CJK compatibility forms
    {0xFF01, 0xFF60},    // full-width forms
    {0xFF61, 0xFF9F},    // half-width katakana and punctuation
    {0xFFE0, 0xFFE6},    // full-width signs
    {0x1B000, 0x1B16F},  // kana supplement and extensions
    {0x1F200, 0x1F2FF},  // enclosed ideographic supplement
    {0x20000, 0x3FFFF},  // ideographs extensions B and later
};

// May not begin a line: closing brackets and quotes, stops and commas, small kana, the
// long-vowel and iteration marks, ellipses, postfix signs, marks that join the character
// before them, and the low line (the typewriter's cursor stays with the last letter typed).
constexpr CodeRange kNoBreakBefore[] = {
    {'!', '"'},       {'%', '%'},       {'\'', '\''},       {')', ')'},         {',', ','},       {'.', '.'},
    {':', ';'},       {'?', '?'},       {']', ']'},         {'_', '_'},         {'}', '}'},       {0x00A0, 0x00A0},
    {0x00AB, 0x00AB}, {0x00B0, 0x00B0}, {0x00BB, 0x00BB},   {0x0300, 0x036F},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x2007, 0x2007}, {0x200C, 0x200D}, {0x2010, 0x2011},   {0x2013, 0x2013},   {0x2019, 0x2019}, {0x201D, 0x201D},
    {0x2025, 0x2026}, {0x202F, 0x202F}, {0x2030, 0x2033},   {0x203C, 0x203C},   {0x2047, 0x2049}, {0x2060, 0x2060},
    {0x20D0, 0x20FF}, {0x2103, 0x2103}, {0x3001, 0x3002},   {0x3005, 0x3005},   {0x3009, 0x3009}, {0x300B, 0x300B},
    {0x300D, 0x300D}, {0x300F, 0x300F}, {0x3011, 0x3011},   {0x3015, 0x3015},   {0x3017, 0x3017}, {0x3019, 0x3019},
    {0x301B, 0x301C}, {0x301E, 0x301F}, {0x303B, 0x303B},   {0x3041, 0x3041},   {0x3043, 0x3043}, {0x3045, 0x3045},
    {0x3047, 0x3047}, {0x3049, 0x3049}, {0x3063, 0x3063},   {0x3083, 0x3083},   {0x3085, 0x3085}, {0x3087, 0x3087},
    {0x308E, 0x308E}, {0x3095, 0x3096}, {0x3099, 0x309E},   {0x30A0, 0x30A1},   {0x30A3, 0x30A3}, {0x30A5, 0x30A5},
    {0x30A7, 0x30A7}, {0x30A9, 0x30A9}, {0x30C3, 0x30C3},   {0x30E3, 0x30E3},   {0x30E5, 0x30E5}, {0x30E7, 0x30E7},
    {0x30EE, 0x30EE}, {0x30F5, 0x30F6}, {0x30FB, 0x30FE},   {0x31F0, 0x31FF},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF}, {0xFF01, 0xFF01}, {0xFF05, 0xFF05},   {0xFF09, 0xFF09},   {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0E},
    {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF1F}, {0xFF3D, 0xFF3D},   {0xFF5D, 0xFF5E},   {0xFF60, 0xFF61}, {0xFF63, 0xFF65},
    {0xFF67, 0xFF70}, {0xFF9E, 0xFF9F}, {0x1F3FB, 0x1F3FF}, {0xE0100, 0xE01EF},
};

// May not end a line: opening brackets and quotes, prefix currency signs, joiners.
constexpr CodeRange kNoBreakAfter[] = {
    {'"', '"'},       {'$', '$'},       {'\'', '('},      {'[', '['},       {'{', '{'},       {0x00A0, 0x00A0},
    {0x00A3, 0x00A3}, {0x00A5, 0x00A5}, {0x00AB, 0x00AB}, {0x00BB, 0x00BB}, {0x2007, 0x2007}, {0x200D, 0x200D},
    {0x2018, 0x2018}, {0x201C, 0x201C}, {0x202F, 0x202F}, {0x2060, 0x2060}, {0x20AC, 0x20AC}, {0x3008, 0x3008},
    {0x300A, 0x300A}, {0x300C, 0x300C}, {0x300E, 0x300E}, {0x3010, 0x3010}, {0x3014, 0x3014}, {0x3016, 0x3016},
    {0x3018, 0x3018}, {0x301A, 0x301A}, {0x301D, 0x301D}, {0xFEFF, 0xFEFF}, {0xFF04, 0xFF04}, {0xFF08, 0xFF08},
    {0xFF3B, 0xFF3B}, {0xFF5B, 0xFF5B}, {0xFF5F, 0xFF5F}, {0xFF62, 0xFF62}, {0xFFE1, 0xFFE1}, {0xFFE5, 0xFFE6},
};

constexpr bool SortedApart(const CodeRange* table, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].first > table[i].last || (i > 0 && table[i - 1].last >= table[i].first)) return false;
    return true;
}
static_assert(SortedApart(kIdeographic, std::size(kIdeographic)));
static_assert(SortedApart(kNoBreakBefore, std::size(kNoBreakBefore)));
static_assert(SortedApart(kNoBreakAfter, std::size(kNoBreakAfter)));

// Dashes drawn as one long line when doubled.
bool IsDoubledDash(char32_t a, char32_t b) { return a == b && (a == 0x2014 || a == 0x2015); }

}  // namespace

bool CanBreakBetween(char32_t before, char32_t after) {
    if (!InBreakTable(kIdeographic, before) && !InBreakTable(kIdeographic, after)) return false;
    if (InBreakTable(kNoBreakBefore, after) || InBreakTable(kNoBreakAfter, before)) return false;
    return !IsDoubledDash(before, after);
}

}  // namespace Platform
