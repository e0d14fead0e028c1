#pragma once

#include <functional>
#include <string>

#include "platform/gfx/TextRasterizer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// UTF-8 text drawn inside its rectangle. It is rasterized at fontSize × canvas scale, so it
// stays sharp on any screen, and the texture is kept until the text, size, style, colour or
// wrap width change; fades only change the quad's alpha and cost no new rasterizing.
class Text : public ComponentT<Text, Graphic>, public ILayoutParticipant, public ILayoutSource {
public:
    std::string text;
    std::string font = "Regular";
    float fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign alignment = TextAlign::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate cuts what does not fit the rectangle's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

    // Size the text wants, in canvas units: unwrapped width; height wrapped at the current width.
    float preferredWidth();
    float preferredHeight();

    void Draw(DrawContext& ctx) override;
    ILayoutParticipant* AsLayoutParticipant() override { return this; }
    void JoinLayout(LayoutNode& node) override;
    bool LayoutInputsChanged() const override;
    void KeepLayoutInputs() override;
    LayoutSizes CalculateLayoutSizes(int axis, Vector2 currentSize, float canvasScale) override;
    void OnLayoutResolved(Vector2 size, float canvasScale) override;

    // Where text is laid out and rasterized: TextRasterizer unless replaced (tests).
    struct Backend {
        std::function<TextResult(const TextRequest&)> render;
        std::function<Vector2(const TextRequest&)> measure;
    };
    static void SetBackend(Backend backend);
    static void ResetBackend();

    // The request the text would be drawn with at `canvasScale`, wrapped at `widthUnits` (<= 0: none).
    TextRequest MakeRequest(float canvasScale, float widthUnits) const;
    // The texture of the last draw (null before the first or for empty text).
    const TextResult& rendered() const { return rendered_; }

private:
    // What the last layout pass measured the text with (colour without alpha, as measured).
    struct LayoutInputs {
        std::string text, font;
        float fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAlign alignment = TextAlign::UpperLeft;
        bool richText = true;
        float lineSpacing = 1.f;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        Color color{};
    };
    LayoutInputs laidOut_;

    Vector2 Unwrapped(float canvasScale);
    Vector2 Wrapped(float canvasScale, float widthUnits);

    float lastCanvasScale_ = 1.f;
    float lastWidth_ = -1.f;  // canvas units; < 0 until laid out
    TextRequest renderedRequest_;
    TextResult rendered_;
    bool hasRendered_ = false;
    TextRequest widthRequest_, heightRequest_;
    Vector2 widthResult_{}, heightResult_{};
    bool hasWidth_ = false, hasHeight_ = false;
};

}  // namespace Platform
