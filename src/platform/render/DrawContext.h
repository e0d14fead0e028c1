#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"
#include "platform/render/DrawList.h"

namespace Platform {

class GameObject;

// What a component's Draw() receives during a canvas's render walk: the layer to append to,
// the canvas-group alpha accumulated down the tree, the clip rectangles of scroll views and
// the canvas scale. Axis-aligned quads are clipped on the CPU (geometry and UV cut to the
// clip rectangle), so renderers never see partly clipped axis-aligned quads; rotated quads
// carry the clip rectangle instead.
class DrawContext {
public:
    DrawContext(DrawLayer& layer, float canvasScale, Vector2 screenSizePx);

    DrawLayer& layer() { return *layer_; }
    float canvasScale() const { return canvasScale_; }
    Vector2 screenSize() const { return screenSize_; }
    // The object whose components are drawing now.
    GameObject* current() const { return current_; }
    void SetCurrent(GameObject* go) { current_ = go; }

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

    // Clip rectangles intersect as they nest.
    void PushClip(const Rect& screenRect);
    void PopClip();
    bool hasClip() const { return !clips_.empty(); }
    const Rect& clip() const { return clips_.back(); }

    // `color` is multiplied by the accumulated alpha here; a quad that ends up invisible,
    // empty or wholly clipped adds nothing.
    void AddQuad(const Rect& rectScreen, const TexturePtr& texture, const Rect& uv, Color color);
    void AddQuad(const Rect& rectScreen, const Sprite& sprite, Color color);
    void AddSolid(const Rect& rectScreen, Color color) { AddQuad(rectScreen, nullptr, {0, 0, 1, 1}, color); }
    // A quad rotated by `degrees` (clockwise on screen) about `pivotScreen`.
    void AddRotatedQuad(const Rect& rectScreen, Vector2 pivotScreen, float degrees, const TexturePtr& texture,
                        const Rect& uv, Color color);

    // Normalised texture coordinates of a sprite's region.
    static Rect SpriteUV(const Sprite& sprite);

private:
    DrawLayer* layer_;
    float canvasScale_;
    Vector2 screenSize_;
    GameObject* current_ = nullptr;
    float alpha_ = 1.f;
    std::vector<Rect> clips_;
};

// Intersection of two rectangles (empty, width/height 0, when they do not overlap).
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace Platform
