/*
 * Turns a text request into lines of pieces with pixel positions. Build parses the markup into
 * spans, Tokenize cuts those into measured words, spaces and breaks, and LineBuilder packs the
 * tokens greedily into lines no wider than the wrap width. Build then stacks the lines and aligns
 * them, which has to wait until the widest line is known. Tokens must reach the builder in text
 * order, because it holds back spaces and continues the previous piece.
 */
#include "platform/gfx/TextLayout.h"

#include <SDL_ttf.h>

#include <cmath>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/LineBreak.h"
#include "platform/gfx/RichText.h"
#include "platform/gfx/TextUnits.h"

namespace Platform {

namespace {

// Measures the string as a whole. Kerning and shaping can make this differ from the sum of its
// parts, so text that grows is measured again instead of added up.
int TextWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// A no-break space (U+00A0) is left out on purpose of wrapping: it counts as part of a word.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

struct Token {
    enum class Kind { Word, Space, Break } kind;
    std::vector<TextLayout::Piece> pieces;
    // Sum of the widths of the pieces; 0 for a break.
    int width = 0;
    TTF_Font* breakFont = nullptr;  // for the height of an empty line
    // Follows the word before with no space between (a break inside a Japanese or Chinese
    // run): on the same line it continues that word's last piece.
    bool joined = false;
};

// Gives 0 for left, 1 for centre and 2 for right. The vertical half of the alignment plays no part
// inside the block.
int Horizontal(TextAlign a) {
    switch (a) {
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            return 1;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return 2;
        default:
            return 0;
    }
}

class LineBuilder {
public:
    LineBuilder(float wrap, TTF_Font* defaultFont) : wrap_(wrap), defaultFont_(defaultFont) {}

    void AddToken(const Token& t) {
        switch (t.kind) {
            case Token::Kind::Break:
                // A blank line has no pieces to take its height from, so it uses the font of the
                // break that ends it.
                if (t.breakFont) lastFont_ = t.breakFont;
                pending_.clear();
                Finish();
                break;
            case Token::Kind::Space:
                // Held back until the next word shows whether the line goes on; a wrap, a break or
                // the end of the text discards them.
                pending_.push_back(t);
                break;
            case Token::Kind::Word:
                AddWord(t);
                break;
        }
    }

    std::vector<TextLayout::Line> Done() {
        // The last line is closed even when empty, so a word followed by a break gives two lines.
        pending_.clear();
        Finish();
        return std::move(lines_);
    }

private:
    // A wrap width of 0 or less means no limit. The 0.01 absorbs float rounding: a 100 px line
    // still fits a width of 99.995.
    bool Fits(int extra) const { return wrap_ <= 0 || static_cast<float>(line_.width + extra) <= wrap_ + 0.01f; }

    static bool SameRun(const TextLayout::Piece& a, const TextLayout::Piece& b) {
        return !a.space && !b.space && a.font == b.font && a.color == b.color;
    }

    // False on an empty line, so a joined word that has just been wrapped starts a piece of its
    // own.
    bool Joins(const Token& w) const {
        return w.joined && !line_.pieces.empty() && SameRun(line_.pieces.back(), w.pieces.front());
    }

    // Width of the line's last piece continued by the word's first piece: a joined word is
    // measured together with the piece it continues, so the line's width is that of the text
    // as drawn.
    int JoinedWidth(const Token& w) const {
        const auto& last = line_.pieces.back();
        return TextWidth(last.font, last.text + w.pieces.front().text);
    }

    void AddWord(const Token& w) {
        int spaces = 0;
        for (const auto& s : pending_) spaces += s.width;
        const bool joins = Joins(w);
        const int joinedWidth = joins ? JoinedWidth(w) : 0;
        // Only the growth of the line counts for a joined word. If the last piece is 40 wide, 58
        // once joined, and the word is 50 with a first piece of 20, the line grows by 58 - 40 + 50
        // - 20 = 48.
        int added = joins ? joinedWidth - line_.pieces.back().width + w.width - w.pieces.front().width : w.width;
        // An empty line is not closed here, or a word too long for any line would leave a blank
        // one above it.
        if (!line_.pieces.empty() && !Fits(spaces + added)) {
            pending_.clear();  // spaces at a wrap are not drawn
            Finish();
            // Nothing is left to continue on the new line, so the word takes its full width.
            added = w.width;
        }
        for (const auto& s : pending_)
            for (const auto& p : s.pieces) Append(p);
        pending_.clear();
        if (Fits(added)) {
            for (size_t i = 0; i < w.pieces.size(); ++i) {
                // Tested again because the wrap above may have emptied the line.
                if (i == 0 && Joins(w)) Join(w.pieces[0], joinedWidth);
                else Append(w.pieces[i]);
            }
            return;
        }
        // A word longer than a whole line breaks between characters.
        for (const auto& p : w.pieces) {
            size_t pos = 0;
            std::string run;
            while (pos < p.text.size()) {
                size_t start = pos;
                DecodeUtf8(p.text, pos);
                std::string next = run + p.text.substr(start, pos - start);
                int nextW = TextWidth(p.font, next);
                // With a wrap width of 50 and characters 20 wide, "abc" reaches 60 at "c": "ab"
                // closes the line and "c" starts the next. The second condition lets a character
                // wider than the whole line stand alone instead of producing empty lines forever.
                if (!Fits(nextW) && (!run.empty() || !line_.pieces.empty())) {
                    if (!run.empty()) Append(Slice(p, run));
                    Finish();
                    next = p.text.substr(start, pos - start);
                }
                run = std::move(next);
            }
            if (!run.empty()) Append(Slice(p, run));
        }
    }

    static TextLayout::Piece Slice(const TextLayout::Piece& p, const std::string& text) {
        TextLayout::Piece s = p;
        s.text = text;
        // The copy still has the width of the full piece, so the part is measured afresh.
        s.width = TextWidth(p.font, text);
        return s;
    }

    void Append(TextLayout::Piece p) {
        p.x = line_.width;
        line_.width += p.width;
        lastFont_ = p.font;
        line_.pieces.push_back(std::move(p));
    }

    // Continues the line's last piece, so a wrapped Japanese line is drawn as one run.
    void Join(const TextLayout::Piece& p, int joinedWidth) {
        auto& last = line_.pieces.back();
        last.text += p.text;
        last.width = joinedWidth;
        line_.width = last.x + last.width;
    }

    void Finish() {
        // Spaces can end up last when a long word after them moves to the next line at its first
        // character. Dropping them keeps centred and right-aligned text true to its visible edge.
        while (!line_.pieces.empty() && line_.pieces.back().space) {
            line_.width -= line_.pieces.back().width;
            line_.pieces.pop_back();
        }
        TTF_Font* metricsFont = lastFont_ ? lastFont_ : defaultFont_;
        line_.ascent = 0;
        line_.lineSkip = 0;
        for (const auto& p : line_.pieces) {
            line_.ascent = std::max(line_.ascent, p.ascent);
            line_.lineSkip = std::max(line_.lineSkip, TTF_FontLineSkip(p.font));
        }
        if (line_.pieces.empty() && metricsFont) {
            line_.ascent = TTF_FontAscent(metricsFont);
            line_.lineSkip = TTF_FontLineSkip(metricsFont);
        }
        lines_.push_back(std::move(line_));
        // A move leaves the integer fields as they were; without this reset the next line would
        // start with the old width.
        line_ = {};
    }

    float wrap_;
    TTF_Font* defaultFont_;
    // Kept from line to line, so an empty line takes the height of the text before it.
    TTF_Font* lastFont_ = nullptr;
    TextLayout::Line line_;
    std::vector<Token> pending_;
    std::vector<TextLayout::Line> lines_;
};

// Cuts a run into pieces drawn with one face each: the span's font where it has the glyph,
// else the first fallback face that has it. Runs stay as long as possible so that shaping
// (joined Arabic letters) sees whole words.
std::vector<TextLayout::Piece> SplitByFont(const std::string& text, TTF_Font* font, const TextStyle& style) {
    const int sizePx = static_cast<int>(std::lround(style.sizePx));
    std::vector<TextLayout::Piece> out;
    auto start = [&](TTF_Font* f) {
        TextLayout::Piece p;
        p.font = f;
        p.color = style.color;
        p.ascent = TTF_FontAscent(f);
        out.push_back(std::move(p));
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t from = pos;
        char32_t c = DecodeUtf8(text, pos);
        TTF_Font* f = FontCache::FallbackFor(font, c, style.bold, sizePx);
        // With no fallback face the character stays in the span's own font, so no text is lost.
        if (!f) f = font;
        if (out.empty() || out.back().font != f) start(f);
        out.back().text.append(text, from, pos - from);
    }
    // Measured once the pieces are complete, so that each width is that of the whole run.
    for (auto& p : out) p.width = TextWidth(p.font, p.text);
    return out;
}

// "Hello 世界" becomes the word "Hello", a space, the word "世" and the joined word "界", since a line
// may break between the two ideographs.
std::vector<Token> Tokenize(const std::vector<TextSpan>& spans, const std::string& family) {
    std::vector<Token> tokens;
    char32_t lastChar = 0;  // the last character of the last word token
    for (const auto& span : spans) {
        TTF_Font* font = FontCache::Get(family, span.style.bold, span.style.italic,
                                        static_cast<int>(std::lround(span.style.sizePx)));
        if (!font) continue;
        if (span.lineBreak) {
            tokens.push_back({Token::Kind::Break, {}, 0, font});
            continue;
        }
        size_t pos = 0;
        while (pos < span.text.size()) {
            size_t start = pos;
            bool space = IsSpace(DecodeUtf8(span.text, pos));
            while (pos < span.text.size()) {
                size_t save = pos;
                if (IsSpace(DecodeUtf8(span.text, pos)) != space) {
                    // The scan has read one character of the other kind; step back so the next
                    // token starts with it.
                    pos = save;
                    break;
                }
            }
            if (space) {
                auto pieces = SplitByFont(span.text.substr(start, pos - start), font, span.style);
                int w = 0;
                for (auto& piece : pieces) {
                    piece.space = true;
                    w += piece.width;
                }
                tokens.push_back({Token::Kind::Space, std::move(pieces), w, nullptr});
                continue;
            }
            // A word continues across a style change when no space separates the two runs.
            bool afterWord = start == 0 && !tokens.empty() && tokens.back().kind == Token::Kind::Word;
            // Adds one unbreakable stretch. Where no break is allowed after the previous word, its
            // pieces are added to that word: "wo" followed by a bold "rd" is one token with two
            // pieces and wraps as a whole.
            auto addSegment = [&](size_t from, size_t to) {
                auto pieces = SplitByFont(span.text.substr(from, to - from), font, span.style);
                int w = 0;
                for (const auto& piece : pieces) w += piece.width;
                size_t at = from;
                const char32_t first = DecodeUtf8(span.text, at);
                if (afterWord && !CanBreakBetween(lastChar, first)) {
                    tokens.back().width += w;
                    for (auto& piece : pieces) tokens.back().pieces.push_back(std::move(piece));
                } else {
                    tokens.push_back({Token::Kind::Word, std::move(pieces), w, nullptr, afterWord});
                }
                afterWord = true;
            };
            // Cut the run where a line may break inside it (between Japanese or Chinese characters).
            size_t segment = start;
            char32_t previous = 0;
            for (size_t at = start; at < pos;) {
                const size_t here = at;
                const char32_t c = DecodeUtf8(span.text, at);
                // At the start of the run there is no previous character here; addSegment checks
                // that boundary against lastChar.
                if (here > start && CanBreakBetween(previous, c)) {
                    addSegment(segment, here);
                    // Set after the call, because addSegment still compares the older lastChar
                    // with the first character of its segment.
                    lastChar = previous;
                    segment = here;
                }
                previous = c;
            }
            addSegment(segment, pos);
            lastChar = previous;
        }
    }
    return tokens;
}

}  // namespace

TextLayout TextLayout::Build(const TextRequest& req) {
    TextLayout layout;
    if (req.utf8.empty()) return layout;
    TextStyle base{req.bold, req.italic, req.color, req.sizePx};
    auto spans = RichText::Parse(req.utf8, base, req.richText, req.sizeTagScale);
    TTF_Font* defaultFont = FontCache::Get(req.font, req.bold, req.italic, static_cast<int>(std::lround(req.sizePx)));
    if (!defaultFont) return layout;
    LineBuilder builder(req.wrapWidthPx, defaultFont);
    for (const auto& t : Tokenize(spans, req.font)) builder.AddToken(t);
    layout.lines = builder.Done();

    // Zero or negative spacing counts as 1, so lines cannot pile up or run upwards.
    const float spacing = req.lineSpacing > 0 ? req.lineSpacing : 1.f;
    int y = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        auto& line = layout.lines[i];
        line.y = y;
        layout.width = std::max(layout.width, line.width);
        // Spacing applies between lines, not below the last: two lines of 40 at spacing 1.5 start
        // at 0 and 60, and the block is 100 high.
        if (i + 1 < layout.lines.size()) y += static_cast<int>(std::lround(line.lineSkip * spacing));
        else y += line.lineSkip;
    }
    layout.height = y;
    // Lines align to the widest line, not to the wrap width. In a block 200 wide, a line of 150
    // starts at 25 when centred and at 50 when right-aligned.
    const int h = Horizontal(req.align);
    for (auto& line : layout.lines)
        line.x = h == 0 ? 0 : h == 1 ? (layout.width - line.width) / 2 : layout.width - line.width;
    return layout;
}

}  // namespace Platform
