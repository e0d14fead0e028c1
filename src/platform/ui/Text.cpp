/*
 * Measures text for layout and draws it as one textured quad. Both paths describe the work as a
 * TextRequest and keep the last request beside its result, so the backend runs again only when a
 * style field, the scale or the wrap width differs. Three results are kept apart: the unwrapped
 * size, the wrapped size and the drawn texture. Layout leaves the width and canvas scale in
 * members that the preferred sizes read later, and the width also decides where Draw wraps.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/DrawContext.h"

namespace Platform {

namespace {
// One backend is shared by every Text. Swapping it does not drop results a Text already holds;
// they stay until its next request differs.
Text::Backend& CurrentBackend() {
    static Text::Backend backend;
    return backend;
}

TextResult RenderText(const TextRequest& r) {
    // Each half falls back on its own, so a backend may replace only measuring or only rendering.
    auto& b = CurrentBackend();
    return b.render ? b.render(r) : TextRasterizer::Render(r);
}

Vector2 MeasureText(const TextRequest& r) {
    auto& b = CurrentBackend();
    return b.measure ? b.measure(r) : TextRasterizer::Measure(r);
}

// Compares without building a request, so an unchanged text costs no string copy per frame.
bool Same(const TextRequest& r, const Text& t, float scale, float widthUnits) {
    bool bold = t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic;
    bool italic = t.fontStyle == FontStyle::Italic || t.fontStyle == FontStyle::BoldAndItalic;
    // Must stay the same formula as in MakeRequest, because the floats are compared exactly. A
    // field added to the request has to be added here too, or a change to it would keep showing
    // the old result.
    float wrap = widthUnits > 0 ? widthUnits * scale : 0.f;
    return r.sizePx == t.fontSize * scale && r.wrapWidthPx == wrap && r.bold == bold && r.italic == italic &&
           r.richText == t.richText && r.align == t.alignment && r.lineSpacing == t.lineSpacing &&
           r.color == t.color.WithAlpha(1.f) && r.font == t.font && r.utf8 == t.text;
}
}  // namespace

void Text::SetBackend(Backend backend) { CurrentBackend() = std::move(backend); }
void Text::ResetBackend() { CurrentBackend() = Backend{}; }

TextRequest Text::MakeRequest(float scale, float widthUnits) const {
    TextRequest r;
    r.utf8 = text;
    r.font = font;
    // Units become pixels here: font size 32 at scale 1.5 is rasterized at 48 px, and a width of
    // 200 units wraps at 300 px.
    r.sizePx = fontSize * scale;
    r.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    r.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    r.richText = richText;
    r.wrapWidthPx = widthUnits > 0 ? widthUnits * scale : 0.f;
    r.align = alignment;
    r.lineSpacing = lineSpacing;
    // Colour is baked in so rich-text colour spans stay exact; alpha is the quad's, so fades
    // never rasterize again.
    r.color = color.WithAlpha(1.f);
    return r;
}

void Text::JoinLayout(LayoutNode& node) {
    // Takes the first free of the two slots; when both are taken the text adds no sizes to the
    // node.
    if (!node.sources[0]) node.sources[0] = this;
    else if (!node.sources[1]) node.sources[1] = this;
}

void Text::OnLayoutResolved(Vector2 size, float canvasScale) {
    lastWidth_ = size.x;
    lastCanvasScale_ = canvasScale;
}

bool Text::LayoutInputsChanged() const {
    // Alpha is left out so that a fade does not cause a new layout, and verticalOverflow because
    // it only affects clipping in Draw.
    const LayoutInputs& k = laidOut_;
    return k.fontSize != fontSize || k.fontStyle != fontStyle || k.alignment != alignment || k.richText != richText ||
           k.lineSpacing != lineSpacing || k.horizontalOverflow != horizontalOverflow ||
           !(k.color == color.WithAlpha(1.f)) || k.text != text || k.font != font;
}

void Text::KeepLayoutInputs() {
    // The strings are copied only after a change. The values below follow the declaration order of
    // LayoutInputs, which the brace list depends on.
    if (LayoutInputsChanged())
        laidOut_ = {text,     font,        fontSize,           fontStyle,           alignment,
                    richText, lineSpacing, horizontalOverflow, color.WithAlpha(1.f)};
}

LayoutSizes Text::CalculateLayoutSizes(int axis, Vector2 currentSize, float scale) {
    lastCanvasScale_ = scale;
    LayoutSizes s;
    if (axis == 0) {
        s.preferred = Unwrapped(scale).x / scale;
    } else {
        // The height pass needs the width already settled, since the wrap width decides the number
        // of lines. The measured pixels are divided by the scale to return to canvas units.
        lastWidth_ = currentSize.x;
        s.preferred = Wrapped(scale, horizontalOverflow == HorizontalWrapMode::Wrap ? currentSize.x : 0.f).y / scale;
    }
    return s;
}

Vector2 Text::Unwrapped(float scale) {
    // The flag covers the first call, when the stored request is still a default one and has no
    // result behind it.
    if (!hasWidth_ || !Same(widthRequest_, *this, scale, 0.f)) {
        widthRequest_ = MakeRequest(scale, 0.f);
        widthResult_ = text.empty() ? Vector2{} : MeasureText(widthRequest_);
        hasWidth_ = true;
    }
    return widthResult_;
}

Vector2 Text::Wrapped(float scale, float widthUnits) {
    // Kept in a slot apart from the unwrapped size, so alternating width and height passes do not
    // evict each other.
    if (!hasHeight_ || !Same(heightRequest_, *this, scale, widthUnits)) {
        heightRequest_ = MakeRequest(scale, widthUnits);
        heightResult_ = text.empty() ? Vector2{} : MeasureText(heightRequest_);
        hasHeight_ = true;
    }
    return heightResult_;
}

float Text::preferredWidth() { return Unwrapped(lastCanvasScale_).x / lastCanvasScale_; }

float Text::preferredHeight() {
    // Before the first layout lastWidth_ is negative and the rectangle's own sizeDelta stands in;
    // 0 means no wrapping.
    float w =
        horizontalOverflow == HorizontalWrapMode::Wrap ? (lastWidth_ >= 0 ? lastWidth_ : transform().sizeDelta.x) : 0;
    return Wrapped(lastCanvasScale_, w).y / lastCanvasScale_;
}

void Text::Draw(DrawContext& ctx) {
    const RectTransform& t = transform();
    const Rect& r = t.screenRect;
    float scale = ctx.canvasScale();
    lastCanvasScale_ = scale;
    float width = horizontalOverflow == HorizontalWrapMode::Wrap ? (lastWidth_ >= 0 ? lastWidth_ : 0.f) : 0.f;
    if (!hasRendered_ || !Same(renderedRequest_, *this, scale, width)) {
        renderedRequest_ = MakeRequest(scale, width);
        rendered_ = text.empty() ? TextResult{} : RenderText(renderedRequest_);
        hasRendered_ = true;
    }
    if (!rendered_.texture) return;
    float tw = static_cast<float>(rendered_.texture->width()), th = static_cast<float>(rendered_.texture->height());
    // The absolute value keeps the quad's size positive when a parent mirrors the object with a
    // negative scale.
    float dw = tw * std::fabs(t.lossyScale.x), dh = th * std::fabs(t.lossyScale.y);
    int a = static_cast<int>(alignment);
    // Relies on TextAlign being numbered row by row, three to a row. The column 0, 1 or 2 gives
    // none, half or all of the spare width: a 60-wide quad in a 100-wide rectangle at column 1
    // moves by 40 * 1 * 0.5 = 20.
    float x = r.x + (r.width - dw) * (a % 3) * 0.5f;
    float y = r.y + (r.height - dh) * (a / 3) * 0.5f;
    Rect uv{0, 0, 1, 1};
    // A quad 80 high in a rectangle 60 high shows the first 0.75 of the texture. The top is reset
    // because the negative spare height would have moved middle and lower alignments above the
    // rectangle.
    if (verticalOverflow == VerticalWrapMode::Truncate && dh > r.height && dh > 0) {
        uv.height = r.height / dh;
        dh = r.height;
        y = r.y;
    }
    Color c = tint;
    // The texture was made with alpha 1, so the text's own alpha enters only here.
    c.a *= color.a;
    ctx.AddQuad({x, y, dw, dh}, rendered_.texture, uv, c);
}

}  // namespace Platform
