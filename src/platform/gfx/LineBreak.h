#pragma once

namespace Platform {

// Where a line may break inside a run of text with no spaces. Latin, Cyrillic and other
// scripts that separate words with spaces never break inside a run (beyond a word longer than
// the line); Japanese, Chinese and Korean break between any two characters except where
// typesetting forbids it: never before closing punctuation, small kana or the long-vowel mark,
// never after an opening bracket, never around combining marks and joiners.
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace Platform
