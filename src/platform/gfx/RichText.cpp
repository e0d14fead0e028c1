/*
 * Turns marked-up text into a flat list of styled runs in one left-to-right scan. Parse keeps a
 * nesting depth for bold and for italic, and a stack for colours and for sizes. When it accepts a
 * tag, it first emits the text gathered so far in the style still in force, and then changes that
 * state. SpanBuilder receives the text, splits it at newlines and joins neighbours of equal style.
 * With rich text off, just the newline splitting remains.
 */
#include "platform/gfx/RichText.h"

#include <cctype>
#include <charconv>

namespace Platform {

namespace {

class SpanBuilder {
public:
    explicit SpanBuilder(std::vector<TextSpan>& out) : out_(out) {}
    void Append(std::string_view text, const TextStyle& style) {
        if (text.empty()) return;
        // Neighbours of equal style are joined, so "a<b></b>b" gives one run "ab". A break run is
        // not extended, because it has to stay without text.
        if (!out_.empty() && !out_.back().lineBreak && out_.back().style == style) {
            out_.back().text += text;
            return;
        }
        out_.push_back({std::string(text), style, false});
    }
    void Break(const TextStyle& style) { out_.push_back({{}, style, true}); }
    // Text with newlines: each newline becomes a break run.
    void AppendPlain(std::string_view text, const TextStyle& style) {
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            size_t end = i;
            // The '\r' of a "\r\n" pair goes away with the newline, so "a\r\nb" gives "a", a break
            // and "b". The test end > start keeps the look-back inside the current piece.
            if (end > start && text[end - 1] == '\r') --end;
            Append(text.substr(start, end - start), style);
            Break(style);
            start = i + 1;
        }
        Append(text.substr(start), style);
    }

private:
    std::vector<TextSpan>& out_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool RichText::ParseHexColor(std::string_view hex, Color& out) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
    // Alpha starts at 255, so the six-digit form is opaque. i steps over the digit pairs behind
    // the '#': "#FF8000" ends as 255, 128, 0, 255. A bad digit returns before out is written, so
    // the caller's colour survives a failed parse.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color::RGBA8(v[0], v[1], v[2], v[3]);
    return true;
}

std::vector<TextSpan> RichText::Parse(std::string_view s, const TextStyle& base, bool richText, float sizeScale) {
    std::vector<TextSpan> out;
    SpanBuilder b(out);
    if (!richText) {
        b.AppendPlain(s, base);
        return out;
    }
    int boldDepth = 0, italicDepth = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    auto current = [&] {
        TextStyle st = base;
        // The depths add to the base style, so a closing tag cannot switch off bold or italic that
        // base already has.
        st.bold = base.bold || boldDepth > 0;
        st.italic = base.italic || italicDepth > 0;
        if (!colors.empty()) st.color = colors.back();
        if (!sizes.empty()) st.sizePx = sizes.back();
        return st;
    };
    size_t textStart = 0, i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        size_t close = s.find('>', i + 1);
        // Without a further '>' no tag can be completed, so the scan stops and the rest is emitted
        // after the loop.
        if (close == std::string_view::npos) break;
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        // Flush the text before the tag in the style that was in force.
        auto flush = [&] { b.AppendPlain(s.substr(textStart, i - textStart), current()); };
        if (EqualsNoCase(tag, "b")) {
            flush();
            ++boldDepth;
        } else if (EqualsNoCase(tag, "/b") && boldDepth > 0) {
            flush();
            --boldDepth;
        } else if (EqualsNoCase(tag, "i")) {
            flush();
            ++italicDepth;
        } else if (EqualsNoCase(tag, "/i") && italicDepth > 0) {
            flush();
            --italicDepth;
        } else if (EqualsNoCase(tag, "br") || EqualsNoCase(tag, "br/") || EqualsNoCase(tag, "br /")) {
            flush();
            b.Break(current());
        } else if (EqualsNoCase(tag, "/color") && !colors.empty()) {
            flush();
            colors.pop_back();
        } else if (EqualsNoCase(tag, "/size") && !sizes.empty()) {
            flush();
            sizes.pop_back();
        } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
            std::string_view v = tag.substr(6);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            Color c;
            if (ParseHexColor(v, c)) {
                flush();
                colors.push_back(c);
            } else known = false;
        } else if (tag.size() > 5 && EqualsNoCase(tag.substr(0, 5), "size=")) {
            std::string_view v = tag.substr(5);
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole value must be a number from 1 to 1000; "50px" is refused because parsing
            // stops before its end. The limit applies before sizeScale.
            if (ec == std::errc() && p == v.data() + v.size() && n > 0 && n <= 1000) {
                flush();
                sizes.push_back(static_cast<float>(n) * sizeScale);
            } else {
                known = false;
            }
        } else {
            known = false;
        }
        // textStart moves only past an accepted tag, so refused markup stays in the pending text.
        // In "1 < 2 <b>x" the first '<' pairs with the distant '>' and is refused; stepping one
        // character on still finds the real <b>.
        if (known) {
            i = close + 1;
            textStart = i;
        } else {
            ++i;  // the '<' is literal text; keep scanning after it
        }
    }
    b.AppendPlain(s.substr(textStart), current());
    return out;
}

}  // namespace Platform
