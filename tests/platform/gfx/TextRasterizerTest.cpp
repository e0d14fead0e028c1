/*
 * Tests the text pipeline from the bottom up: UTF-16 counting, rich-text parsing, line-break
 * rules, layout into lines and pieces, and finally measured sizes and rendered pixels. Font
 * metrics are not fixed here, so the expectations are mostly relations between measurements, and
 * wrap widths are derived from measuring a sample text first. Tests that need Chinese, Japanese or
 * Korean glyphs skip themselves when the Noto CJK font is not installed. Layout checks join the
 * pieces of each line back together, which shows both where lines break and that no text was lost.
 */
#include "platform/gfx/TextRasterizer.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/LineBreak.h"
#include "platform/gfx/RichText.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextUnits.h"

namespace Platform {
namespace {

// Sets only the text and the size; tests change wrap width, alignment or colour on the returned
// request.
TextRequest Req(std::string text, float size = 20) {
    TextRequest r;
    r.utf8 = std::move(text);
    r.sizePx = size;
    return r;
}

TEST(TextUnits, CountsAndCutsUtf16Units) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
    // One unit each for a, é, € and z, and two for the emoji, which lies outside the basic plane:
    // 6 in all.
    EXPECT_EQ(Utf16Length(text), 6u);
    EXPECT_EQ(Utf8ToUtf16(text).size(), 6u);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    EXPECT_EQ(Utf16Substring(text, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    // Units 3 and 4 are the two halves of the emoji's surrogate pair, so taking both gives the
    // whole character back.
    EXPECT_EQ(Utf16Substring(text, 3, 2), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16Substring(text, 3, 1), "\xEF\xBF\xBD");  // half a pair
    EXPECT_EQ(Utf16Substring(text, 5), "z");
    // A start past the end gives an empty string, not an error.
    EXPECT_EQ(Utf16Substring(text, 9), "");
    // The literal is split because a hex escape takes in every hex digit after it, and "a" is one.
    EXPECT_EQ(Utf16Length("\xFF"
                          "a"),
              2u);  // a bad byte counts as one replacement
}

TEST(RichText, ParsesNestedTagsAndKeepsUnknownOnesLiteral) {
    TextStyle base;
    base.sizePx = 10;
    auto spans =
        RichText::Parse("a<b>b<i>c</i></b><color=#FF000080>d<size=30>e</size></color><x>f</b>", base, true, 2.f);
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_TRUE(spans[1].style.bold);
    EXPECT_FALSE(spans[1].style.italic);
    EXPECT_EQ(spans[2].text, "c");
    EXPECT_TRUE(spans[2].style.bold && spans[2].style.italic);
    EXPECT_EQ(spans[3].text, "d");
    // The last two hex digits of the tag are alpha: 80 is 128.
    EXPECT_EQ(spans[3].style.color, Color::RGBA8(255, 0, 0, 128));
    EXPECT_EQ(spans[4].text, "e");
    // The last argument of Parse scales sizes written in tags: 30 times 2 is 60.
    EXPECT_FLOAT_EQ(spans[4].style.sizePx, 60.f);
    // An unknown tag and a closing tag with nothing open both stay in the text, and neither starts
    // a span of its own.
    EXPECT_EQ(spans[5].text, "<x>f</b>");
    EXPECT_FALSE(spans[5].style.bold);

    auto lines = RichText::Parse("one\ntwo<br>three", base, true);
    // The newline and the <br> tag each give one break.
    int breaks = 0;
    for (const auto& s : lines) breaks += s.lineBreak;
    EXPECT_EQ(breaks, 2);
    // With the third argument false the markup is not read and comes back as one span.
    auto plain = RichText::Parse("<b>x</b>", base, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");
    EXPECT_FALSE(plain[0].style.bold);
}

TEST(TextRasterizer, MeasureMatchesRenderAndGrowsWithContent) {
    Vector2 one = TextRasterizer::Measure(Req("Hello"));
    Vector2 two = TextRasterizer::Measure(Req("Hello Hello"));
    Vector2 big = TextRasterizer::Measure(Req("Hello", 40));
    Vector2 bold = TextRasterizer::Measure(Req("<b>Hello</b>"));
    EXPECT_GT(one.x, 10);
    // Factors of 1.8 instead of 2 leave room for rounding and hinting, which keep text widths from
    // scaling exactly.
    EXPECT_GT(two.x, one.x * 1.8f);
    EXPECT_FLOAT_EQ(two.y, one.y);
    EXPECT_GT(big.x, one.x * 1.8f);
    EXPECT_GT(big.y, one.y * 1.8f);
    EXPECT_GT(bold.x, one.x);
    TextResult r = TextRasterizer::Render(Req("Hello"));
    ASSERT_TRUE(r.texture);
    // Exact equality is intended: callers can reserve space from Measure alone and the rendered
    // picture will fit it.
    EXPECT_EQ(r.size, one);
    EXPECT_EQ(r.texture->width(), static_cast<int>(one.x));
    EXPECT_EQ(r.texture->height(), static_cast<int>(one.y));
    EXPECT_EQ(r.lineCount, 1);
    TextResult empty = TextRasterizer::Render(Req(""));
    // Empty text gives no texture at all, so a caller has to test for it before drawing.
    EXPECT_FALSE(empty.texture);
    EXPECT_EQ(empty.lineCount, 0);
}

TEST(TextRasterizer, WrapsWordsBreaksLongWordsAndHonoursLineBreaks) {
    TextRequest r = Req("alpha beta gamma delta");
    const float singleLine = TextRasterizer::Measure(r).y;
    const float wordWidth = TextRasterizer::Measure(Req("gamma")).x;
    // Room for two words of about this width and the space between them, but not for a third, so
    // the break falls after "beta".
    r.wrapWidthPx = wordWidth * 2.4f;  // two words per line
    EXPECT_EQ(TextRasterizer::CountLines(r), 2);
    Vector2 wrapped = TextRasterizer::Measure(r);
    EXPECT_LE(wrapped.x, r.wrapWidthPx);
    EXPECT_GT(wrapped.y, singleLine * 1.8f);

    TextRequest spacing = r;
    spacing.lineSpacing = 2.f;
    EXPECT_GT(TextRasterizer::Measure(spacing).y, wrapped.y * 1.3f);

    TextRequest longWord = Req("abcdefghijklmnopqrstuvwxyz");
    // The word has 26 letters and the line has room for about eight. With no space to break at,
    // the word itself must be cut, and each part must still fit the width.
    longWord.wrapWidthPx = TextRasterizer::Measure(Req("abcdefgh")).x;
    EXPECT_GE(TextRasterizer::CountLines(longWord), 3);
    EXPECT_LE(TextRasterizer::Measure(longWord).x, longWord.wrapWidthPx);

    // The blank line between c and d counts too: a, b, c, an empty one, d.
    EXPECT_EQ(TextRasterizer::CountLines(Req("a\nb<br>c\n\nd")), 5);
    EXPECT_EQ(TextRasterizer::CountLines(Req("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")), 1);
}

// Column range of ink in a row band of the picture.
std::pair<int, int> InkColumns(const Bitmap& img, int y0, int y1) {
    // A band without ink returns the picture's width and -1. Only pixels more than half opaque
    // count, so faint smoothed edges do not widen the range.
    int lo = img.width, hi = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.Row(y)[x * 4 + 3] > 128) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

TEST(TextRasterizer, AlignsEachLineHorizontally) {
    // The long second line sets the picture's width, which leaves the single W above it room to
    // move with the alignment.
    TextRequest r = Req("W\nWWWWWW", 24);
    // The two lines are equally high, so the upper half of the picture holds only the single W.
    const int half = static_cast<int>(TextRasterizer::Measure(r).y / 2);
    for (auto [align, expect] :
         {std::pair{TextAlign::UpperLeft, 0}, {TextAlign::MiddleCenter, 1}, {TextAlign::LowerRight, 2}}) {
        r.align = align;
        TextResult res = TextRasterizer::Render(r);
        ASSERT_TRUE(res.texture);
        const Bitmap& img = res.texture->pixels();
        auto [lo, hi] = InkColumns(img, 0, half);
        const int centre = (lo + hi) / 2;
        if (expect == 0) {
            // The W is about a sixth of the picture's width, so at the left edge it ends well
            // within the first third; right alignment mirrors this.
            EXPECT_LT(hi, img.width / 3);
        } else if (expect == 1) {
            EXPECT_NEAR(centre, img.width / 2, 3);
        } else {
            EXPECT_GT(lo, img.width * 2 / 3);
        }
    }
    // Lower right: x = 10 + 100 - 40 = 70, y = 20 + 50 - 10 = 60. Centred, half the spare room
    // goes on each side: 10 + 60 / 2 = 40 and 20 + 40 / 2 = 40.
    Vector2 at = TextRasterizer::PlaceInBox({10, 20, 100, 50}, {40, 10}, TextAlign::LowerRight);
    EXPECT_EQ(at, Vector2(70, 60));
    EXPECT_EQ(TextRasterizer::PlaceInBox({10, 20, 100, 50}, {40, 10}, TextAlign::MiddleCenter), Vector2(40, 40));
}

TEST(TextRasterizer, ColourSpansTintTheirGlyphs) {
    TextRequest r = Req("<color=#FF0000>IIII</color><color=#00FF0080>IIII</color>", 30);
    // White leaves the tag colours unchanged, so a pixel of another colour can only come from
    // wrong tinting.
    r.color = Color::White();
    TextResult res = TextRasterizer::Render(r);
    ASSERT_TRUE(res.texture);
    const Bitmap& img = res.texture->pixels();
    int red = 0, green = 0, other = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.Row(y) + x * 4;
            // Colour means nothing where the pixel is fully transparent.
            if (p[3] == 0) continue;
            // Smoothed edges may lower the alpha but not the colour, so red must be exactly 255,
            // 0, 0. Both spans hold the same letters, which puts their boundary in the middle of
            // the picture. The green span's own alpha of 128 is the most its pixels may reach.
            if (p[0] == 255 && p[1] == 0 && p[2] == 0 && x < img.width / 2) ++red;
            else if (p[0] == 0 && p[1] == 255 && p[2] == 0 && p[3] <= 128 && x >= img.width / 2) ++green;
            else ++other;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_EQ(other, 0);
}

// Each piece is drawn with a face that has its glyphs: Japanese, Chinese and Korean come
// from the fallback chain, Latin, Cyrillic and Arabic stay whole in the packed family (so
// joined Arabic letters are shaped as one run).
TEST(TextRasterizer, MissingGlyphsComeFromTheFallbackChain) {
    if (FontCache::FindFontFile("NotoSansCJK-Regular.ttc").empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    struct Case {
        const char* text;
        size_t pieces;       // faces the word is cut into
        bool fallbackFirst;  // the first piece comes from the fallback chain
    };
    const Case cases[] = {
        {"\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", 1, true},  // こんにちは
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 1, true},                                      // 你好
        {"\xEC\x95\x88\xEB\x85\x95", 1, true},                                      // 안녕
        {"Tom\xE3\x81\x95\xE3\x82\x93", 2, false},                                  // Tomさん
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", 1, false},             // Привет
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", 1, false},                     // مرحبا
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both weights are tried because each has a face of its own, and the choice of fallback
        // must come out the same.
        for (bool bold : {false, true}) {
            TextRequest r = Req(c.text, 24);
            r.bold = bold;
            TextLayout layout = TextLayout::Build(r);
            ASSERT_EQ(layout.lines.size(), 1u);
            const auto& pieces = layout.lines[0].pieces;
            ASSERT_EQ(pieces.size(), c.pieces);
            // Faces are compared by pointer, which works because the cache hands out the same font
            // for the same family, style and size.
            TTF_Font* primary = FontCache::Get("Regular", bold, false, 24);
            EXPECT_EQ(pieces[0].font != primary, c.fallbackFirst);
            for (const auto& p : pieces) {
                // DecodeUtf8 moves pos past the character it reads, which is what ends the loop.
                size_t pos = 0;
                while (pos < p.text.size()) EXPECT_TRUE(TTF_GlyphIsProvided32(p.font, DecodeUtf8(p.text, pos)));
                EXPECT_GT(p.width, 0);
            }
        }
    }
    EXPECT_GT(TextRasterizer::Measure(Req("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 24)).x, 40.f);  // 日本語
}

TEST(LineBreak, BreaksBetweenCjkCharactersExceptAroundTheirPunctuation) {
    struct Case {
        char32_t before, after;
        bool breaks;
    };
    // The pairs cover the rule from both sides. Full-width Ａ and Ｂ may be parted while plain a and
    // b may not, and half-width kana follow the full-width ones: ｶ before ﾀ breaks, ｶ before the
    // small ｯ does not. A combining voiced mark stays with its base letter.
    const Case cases[] = {
        {U'誰', U'に', true},  {U'言', U'わ', true},  {U'안', U'녕', true},  {U'你', U'好', true},
        {U'Ａ', U'Ｂ', true},  {U'm', U'さ', true},   {U'誰', U'1', true},   {U'。', U'「', true},
        {U'、', U'誰', true},  {U'」', U'と', true},  {U'で', U'。', false}, {U'い', U'、', false},
        {U'ね', U'」', false}, {U'「', U'誰', false}, {U'（', U'本', false}, {U'誰', U'）', false},
        {U'ち', U'ょ', false}, {U'ョ', U'ー', false}, {U'チ', U'ャ', false}, {U'誰', U'…', false},
        {U'—', U'—', false},   {U'誰', U'!', false},  {U'(', U'誰', false},  {U'か', U'\u3099', false},
        {U'a', U'b', false},   {U'п', U'р', false},   {U'-', U'b', false},   {U'誰', U'？', false},
        {U'人', U'々', false}, {U'ｶ', U'ｯ', false},   {U'ｶ', U'ﾀ', true},    {U'す', U'_', false},
    };
    for (const Case& c : cases) {
        // Code points are traced as hex numbers, since a combining mark or a half-width letter is
        // hard to tell apart in printed output.
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<uint32_t>(c.before) << " "
                                        << static_cast<uint32_t>(c.after));
        EXPECT_EQ(CanBreakBetween(c.before, c.after), c.breaks);
    }
}

// Returns the visible text of each line. A line is cut into pieces where the face or the style
// changes, so they are joined before comparing.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        std::string text;
        for (const auto& p : line.pieces) text += p.text;
        out.push_back(text);
    }
    return out;
}

// Gives 0 for an empty line, which is in neither of the forbidden lists, so such a line passes
// those checks.
char32_t FirstChar(const std::string& s) {
    size_t pos = 0;
    return s.empty() ? 0 : DecodeUtf8(s, pos);
}

// Decodes from the front and keeps the last result, as a UTF-8 character can be several bytes
// long.
char32_t LastChar(const std::string& s) {
    size_t pos = 0;
    char32_t c = 0;
    while (pos < s.size()) c = DecodeUtf8(s, pos);
    return c;
}

// Japanese and Chinese break between characters and fill their lines, but a line never begins
// with closing punctuation, a small kana or the long-vowel mark, nor ends with an opening bracket.
TEST(TextLayout, CjkRunsWrapBetweenCharactersWithoutStrandingPunctuation) {
    if (FontCache::FindFontFile("NotoSansCJK-Regular.ttc").empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    // Measuring ten characters and dividing spreads the rounding of the width over all of them.
    const float cell = TextRasterizer::Measure(Req("一二三四五六七八九十", 24)).x / 10;

    // Chosen so that filling the lines breaks no rule: ten to a line, the 36 characters start
    // lines at 私, 駅, 行 and を, none of which is barred from a line's start.
    const std::string sentence = "私は昨日友達と一緒に駅前の新しい喫茶店へ行って美味しいケーキを食べました";
    TextRequest r = Req(sentence, 24);
    // The spare pixel keeps rounding from pushing the tenth character to the next line.
    r.wrapWidthPx = cell * 10 + 1;
    TextLayout layout = TextLayout::Build(r);
    ASSERT_GE(layout.lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        joined += LineTexts(layout)[i];
        EXPECT_LE(line.width, r.wrapWidthPx);
        if (i + 1 < layout.lines.size()) {
            EXPECT_GT(line.width, cell * 9);  // filled: ten to a line
        }
        EXPECT_EQ(line.pieces.size(), 1u);  // one run per line, drawn in one go
    }
    // Wrapping between characters must neither drop nor repeat any, nor add a space.
    EXPECT_EQ(joined, sentence);

    // Kept in a variable because the case below stores only a pointer to its characters.
    const std::string sentenceWithPunctuation =
        "私は昨日、友達と一緒に駅前の新しい喫茶店へ行って、「美味しいね」と言いました。";
    struct Case {
        const char* markup;
        std::string plain;  // the text as laid out, markup removed
    };
    const Case cases[] = {
        {"「誰にも言わないで。」彼女はそう言って、ちょっと笑った……『約束よ』（本当に？）ショートケーキ！", ""},
        {"我们明天见面吧。“好的！”他说，然后笑了笑——《再见》。", ""},
        {"<color=#FFCC00>誰にも</color>言わないで。<b>「約束」</b>だよ、ね？", "誰にも言わないで。「約束」だよ、ね？"},
        {sentenceWithPunctuation.c_str(), ""},
    };
    const std::u32string noStart = U"。、，．！？」』）】〉》ー…ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ”";
    const std::u32string noEnd = U"「『（【〈《“";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        // An empty plain text means the case has no tags and is laid out just as written.
        const std::string plain = c.plain.empty() ? c.markup : c.plain;
        // From 3 to 14 cells in quarter steps makes 45 widths, so the natural break falls on many
        // different characters, the punctuation among them.
        for (float cells = 3; cells <= 14; cells += 0.25f) {
            SCOPED_TRACE(cells);
            TextRequest wrapped = Req(c.markup, 24);
            wrapped.wrapWidthPx = cell * cells;
            auto lines = LineTexts(TextLayout::Build(wrapped));
            std::string all;
            for (size_t i = 0; i < lines.size(); ++i) {
                all += lines[i];
                // The first line is exempt because its start is the text's own and not a break;
                // the last line's end is exempt below for the same reason.
                if (i > 0) {
                    EXPECT_EQ(noStart.find(FirstChar(lines[i])), std::u32string::npos) << lines[i];
                }
                if (i + 1 < lines.size()) {
                    EXPECT_EQ(noEnd.find(LastChar(lines[i])), std::u32string::npos) << lines[i];
                }
            }
            EXPECT_EQ(all, plain);
        }
    }
}

// A speaker's name before Japanese text stays on the line the text continues; scripts that put
// spaces between words (Latin, Cyrillic) still break only at the spaces.
TEST(TextLayout, MixedAndSpacedScriptsBreakWhereTheirReadersExpect) {
    if (FontCache::FindFontFile("NotoSansCJK-Regular.ttc").empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    const std::string row = "Mara: 誰にも言わないで。";
    TextRequest mixed = Req(row, 24);
    // The name and three kana just fit. If the space after the colon were preferred as the break,
    // "Mara:" would stand alone on the first line.
    mixed.wrapWidthPx = TextRasterizer::Measure(Req("Mara: 誰にも", 24)).x + 1;
    auto lines = LineTexts(TextLayout::Build(mixed));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Mara: 誰にも");
    EXPECT_EQ(lines[1], "言わないで。");
    // Exactly the width of the whole row: text as wide as the limit still fits on one line.
    mixed.wrapWidthPx = TextRasterizer::Measure(Req(row, 24)).x;
    EXPECT_EQ(TextRasterizer::CountLines(mixed), 1);

    for (const std::string text : {"Привет, как у тебя сегодня дела? Расскажи мне всё подробно.",
                                   "Tom's well-known story, told again and again by everyone."}) {
        SCOPED_TRACE(text);
        float longestWord = 0;
        // Steps through the words. After the last one find returns npos, min turns that into the
        // text's length, and from then passes the end and stops the loop.
        for (size_t from = 0; from < text.size();) {
            size_t to = std::min(text.find(' ', from), text.size());
            longestWord = std::max(longestWord, TextRasterizer::Measure(Req(text.substr(from, to - from), 24)).x);
            from = to + 1;
        }
        for (float scale : {1.f, 1.3f, 1.7f}) {
            TextRequest r = Req(text, 24);
            // No line is narrower than the longest word, so no word ever has to be cut.
            r.wrapWidthPx = longestWord * scale + 1;
            auto spaced = LineTexts(TextLayout::Build(r));
            ASSERT_GE(spaced.size(), 3u);
            std::string all;
            // Lines are joined with one space each. A break after the hyphen in "well-known" would
            // come back as "well- known" and fail the comparison.
            for (const auto& line : spaced) all += (all.empty() ? "" : " ") + line;
            EXPECT_EQ(all, text);  // every break at a space, each space a break taken once
        }
    }
}

}  // namespace
}  // namespace Platform
