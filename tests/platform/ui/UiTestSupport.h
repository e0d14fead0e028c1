/*
 * Replaces font rendering with simple arithmetic and builds a small canvas scene, so interface
 * tests get text sizes and layouts that can be worked out by hand. Install routes both drawing and
 * measuring through Measure, and the destructor resets the backend, so a FakeText has to outlive
 * the text work of its test. UiScene wires up a current scene, a canvas and a scaler; tests hang
 * objects under root and then call Layout, since adding an object only fills in its transform.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gfx/TextUnits.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"

namespace Platform::Testing {

// Text without fonts: every UTF-16 unit is half the font size wide, a line is the font size
// times the line spacing tall, wrapping breaks at whole units. Counts renders.
struct FakeText {
    int renders = 0;

    static Vector2 Measure(const TextRequest& r) {
        float unit = r.sizePx * 0.5f;
        float n = static_cast<float>(Utf16Length(r.utf8));
        if (n == 0) return {};
        float lines = 1;
        float width = n * unit;
        if (r.wrapWidthPx > 0) {
            // At least one unit goes on a line even when the wrap width is narrower than a unit,
            // which also keeps the next division away from zero. Five units at size 20 are 10 px
            // each; wrapped at 35 px they sit 3 to a line, giving 2 lines and a width of 30.
            float perLine = std::max(1.f, std::floor(r.wrapWidthPx / unit));
            lines = std::ceil(n / perLine);
            width = std::min(n, perLine) * unit;
        }
        return {width, lines * r.sizePx * r.lineSpacing};
    }

    void Install() {
        Text::SetBackend({[this](const TextRequest& r) {
                              // Drawing alone counts; the measuring callback below leaves renders
                              // untouched, so a test can tell a redraw from a mere measurement.
                              ++renders;
                              Vector2 s = Measure(r);
                              TextResult out;
                              out.size = s;
                              out.texture = Texture::Create(static_cast<int>(std::ceil(s.x)),
                                                            static_cast<int>(std::ceil(s.y)), Color::White());
                              out.lineCount = 1;
                              return out;
                          },
                          [](const TextRequest& r) { return Measure(r); }});
    }
    ~FakeText() { Text::ResetBackend(); }
};

// A scene with one root canvas authored at 720×1280.
struct UiScene {
    Scene scene;
    GameObject* root;
    Canvas* canvas;
    CanvasScaler* scaler;

    UiScene() {
        scene.MakeCurrent();
        root = scene.CreateRoot("UICanvas");
        canvas = root->AddComponent<Canvas>();
        scaler = root->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {720, 1280};
    }

    GameObject* Add(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                    Vector2 pos, Vector2 size) {
        GameObject* g = parent->AddChild(name);
        g->transform.anchorMin = anchorMin;
        g->transform.anchorMax = anchorMax;
        g->transform.pivot = pivot;
        g->transform.anchoredPosition = pos;
        g->transform.sizeDelta = size;
        return g;
    }
    // Centred in its parent at `size`.
    GameObject* Box(GameObject* parent, const std::string& name, Vector2 size) {
        return Add(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    GameObject* Full(GameObject* parent, const std::string& name) {
        GameObject* g = parent->AddChild(name);
        g->transform.Stretch();
        return g;
    }
    void Layout(Vector2 screen = {720, 1280}) { canvas->Layout(screen); }
};

}  // namespace Platform::Testing
