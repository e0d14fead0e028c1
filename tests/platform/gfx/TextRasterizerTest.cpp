/*
 * Checks text handling from the bytes up: UTF-16 counting, tag parsing, line layout, font choice
 * and the drawn pixels. A request goes in with its text, size, wrap width and alignment;
 * measuring, counting lines and rendering must agree about the layout they derive from it. Since
 * glyph sizes depend on the installed fonts, widths are compared with other measured widths or
 * loose factors rather than fixed numbers. Drawn results are judged by reading the texture's
 * pixels.
 */
#include "platform/gfx/TextRasterizer.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/RichText.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextUnits.h"

namespace Platform {
namespace {

// Only text and size are set; tests change the other fields of the returned request as they need.
TextRequest Req(std::string text, float size = 20) {
    TextRequest r;
    r.utf8 = std::move(text);
    r.sizePx = size;
    return r;
}

TEST(TextUnits, CountsAndCutsUtf16Units) {
    // The units are 1 + 1 + 1 + 2 + 1 = 6, because the emoji takes a surrogate pair. It fills
    // units 3 and 4, which puts z at unit 5.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
    EXPECT_EQ(Utf16Length(text), 6u);
    EXPECT_EQ(Utf8ToUtf16(text).size(), 6u);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    EXPECT_EQ(Utf16Substring(text, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf16Substring(text, 3, 2), "\xF0\x9F\x98\x80");
    // A cut through the pair yields the replacement character U+FFFD, so the result is still valid
    // UTF-8.
    EXPECT_EQ(Utf16Substring(text, 3, 1), "\xEF\xBF\xBD");  // half a pair
    EXPECT_EQ(Utf16Substring(text, 5), "z");
    EXPECT_EQ(Utf16Substring(text, 9), "");
    // The literal is split because a hex escape takes in every hex digit that follows, and a is
    // one.
    EXPECT_EQ(Utf16Length("\xFF"
                          "a"),
              2u);  // a bad byte counts as one replacement
}

TEST(RichText, ParsesNestedTagsAndKeepsUnknownOnesLiteral) {
    TextStyle base;
    base.sizePx = 10;
    // The last argument scales sizes given in tags, so size=30 becomes 60. The unknown tag stays
    // as text, and so does the closing tag after it, which has no open partner.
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
    EXPECT_EQ(spans[3].style.color, Color::RGBA8(255, 0, 0, 128));
    EXPECT_EQ(spans[4].text, "e");
    EXPECT_FLOAT_EQ(spans[4].style.sizePx, 60.f);
    EXPECT_EQ(spans[5].text, "<x>f</b>");
    EXPECT_FALSE(spans[5].style.bold);

    auto lines = RichText::Parse("one\ntwo<br>three", base, true);
    int breaks = 0;
    // A newline and a br tag each produce a span marked as a line break; the flag is added up as 0
    // or 1.
    for (const auto& s : lines) breaks += s.lineBreak;
    EXPECT_EQ(breaks, 2);
    // With the third argument false, tags are not interpreted and the text stays one span.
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
    // Twice the word plus a space is more than double the width; 1.8 leaves slack for rounding.
    EXPECT_GT(two.x, one.x * 1.8f);
    EXPECT_FLOAT_EQ(two.y, one.y);
    EXPECT_GT(big.x, one.x * 1.8f);
    EXPECT_GT(big.y, one.y * 1.8f);
    EXPECT_GT(bold.x, one.x);
    TextResult r = TextRasterizer::Render(Req("Hello"));
    ASSERT_TRUE(r.texture);
    // The sizes must match exactly, since a caller may reserve space from Measure before anything
    // is drawn.
    EXPECT_EQ(r.size, one);
    EXPECT_EQ(r.texture->width(), static_cast<int>(one.x));
    EXPECT_EQ(r.texture->height(), static_cast<int>(one.y));
    EXPECT_EQ(r.lineCount, 1);
    TextResult empty = TextRasterizer::Render(Req(""));
    // Empty text gives no texture at all, so the texture has to be checked before use.
    EXPECT_FALSE(empty.texture);
    EXPECT_EQ(empty.lineCount, 0);
}

TEST(TextRasterizer, WrapsWordsBreaksLongWordsAndHonoursLineBreaks) {
    TextRequest r = Req("alpha beta gamma delta");
    const float singleLine = TextRasterizer::Measure(r).y;
    const float wordWidth = TextRasterizer::Measure(Req("gamma")).x;
    // The width has room for two words and the space between them but not for three, so the lines
    // are "alpha beta" and "gamma delta".
    r.wrapWidthPx = wordWidth * 2.4f;  // two words per line
    EXPECT_EQ(TextRasterizer::CountLines(r), 2);
    Vector2 wrapped = TextRasterizer::Measure(r);
    EXPECT_LE(wrapped.x, r.wrapWidthPx);
    EXPECT_GT(wrapped.y, singleLine * 1.8f);

    TextRequest spacing = r;
    spacing.lineSpacing = 2.f;
    EXPECT_GT(TextRasterizer::Measure(spacing).y, wrapped.y * 1.3f);

    TextRequest longWord = Req("abcdefghijklmnopqrstuvwxyz");
    // The word has no space to wrap at, so it must be broken between letters: 26 letters at the
    // width of about 8 need at least three lines.
    longWord.wrapWidthPx = TextRasterizer::Measure(Req("abcdefgh")).x;
    EXPECT_GE(TextRasterizer::CountLines(longWord), 3);
    EXPECT_LE(TextRasterizer::Measure(longWord).x, longWord.wrapWidthPx);

    // The lines are a, b, c, an empty one and d; two newlines in a row keep the blank line between
    // them.
    EXPECT_EQ(TextRasterizer::CountLines(Req("a\nb<br>c\n\nd")), 5);
    EXPECT_EQ(TextRasterizer::CountLines(Req("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")), 1);
}

// Column range of ink in a row band of the picture.
std::pair<int, int> InkColumns(const Bitmap& img, int y0, int y1) {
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
    // The long second line sets the picture's width, leaving the single letter above it room to
    // move. Only the upper half is scanned for ink, so the long line stays out of the result.
    TextRequest r = Req("W\nWWWWWW", 24);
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
            // One letter out of six takes about a sixth of the width, so a third is a loose bound;
            // the same holds on the right.
            EXPECT_LT(hi, img.width / 3);
        } else if (expect == 1) {
            EXPECT_NEAR(centre, img.width / 2, 3);
        } else {
            EXPECT_GT(lo, img.width * 2 / 3);
        }
    }
    // The box is x, y, width, height. Lower right gives 10 + 100 - 40 = 70 and 20 + 50 - 10 = 60;
    // centred, the free space is halved, 10 + 60 / 2 = 40 and 20 + 40 / 2 = 40.
    Vector2 at = TextRasterizer::PlaceInBox({10, 20, 100, 50}, {40, 10}, TextAlign::LowerRight);
    EXPECT_EQ(at, Vector2(70, 60));
    EXPECT_EQ(TextRasterizer::PlaceInBox({10, 20, 100, 50}, {40, 10}, TextAlign::MiddleCenter), Vector2(40, 40));
}

TEST(TextRasterizer, ColourSpansTintTheirGlyphs) {
    // Both spans hold the same four letters, so the colours should meet at the middle column.
    TextRequest r = Req("<color=#FF0000>IIII</color><color=#00FF0080>IIII</color>", 30);
    r.color = Color::White();
    TextResult res = TextRasterizer::Render(r);
    ASSERT_TRUE(res.texture);
    const Bitmap& img = res.texture->pixels();
    int red = 0, green = 0, other = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.Row(y) + x * 4;
            if (p[3] == 0) continue;
            // Colours are compared exactly because smooth edges may show only in alpha; a blended
            // colour would be counted as other. The tag's 80 limits green alpha to 128.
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
    // The expected pieces depend on this font, so the test is skipped where it is missing.
    if (FontCache::FindFontFile("NotoSansCJK-Regular.ttc").empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    struct Case {
        const char* text;
        size_t pieces;       // faces the word is cut into
        bool fallbackFirst;  // the first piece comes from the fallback chain
    };
    // Only the mixed word needs two pieces: Tom stays in the primary face and the kana after it go
    // to a fallback.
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
        // Bold is a separate face, so the fallback has to work for it as well.
        for (bool bold : {false, true}) {
            TextRequest r = Req(c.text, 24);
            r.bold = bold;
            TextLayout layout = TextLayout::Build(r);
            ASSERT_EQ(layout.lines.size(), 1u);
            const auto& pieces = layout.lines[0].pieces;
            ASSERT_EQ(pieces.size(), c.pieces);
            TTF_Font* primary = FontCache::Get("Regular", bold, false, 24);
            // Faces are compared by pointer, which relies on the cache returning the same one for
            // the same family, style and size.
            EXPECT_EQ(pieces[0].font != primary, c.fallbackFirst);
            for (const auto& p : pieces) {
                // DecodeUtf8 moves pos past the character it reads, which is what ends the loop.
                size_t pos = 0;
                while (pos < p.text.size()) EXPECT_TRUE(TTF_GlyphIsProvided32(p.font, DecodeUtf8(p.text, pos)));
                EXPECT_GT(p.width, 0);
            }
        }
    }
    // Three full-width characters at 24 pixels come to about 72, so 40 is passed only if they are
    // measured with real widths.
    EXPECT_GT(TextRasterizer::Measure(Req("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 24)).x, 40.f);  // 日本語
}

}  // namespace
}  // namespace Platform
