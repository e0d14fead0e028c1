/*
 * Checks that the stage and the UI canvas take on their landscape or portrait layout in the first
 * frame after the window changes size. Fitting builds a small scene with both resizing components,
 * and its Resize changes the renderer's size and runs one frame, after which the transforms are
 * compared with fixed numbers. A last test runs the canvas component with no targets set.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "stage/GameSceneViewResizer.h"
#include "stage/ScreenSizeResize.h"

using Platform::Engine;
using Platform::EngineOptions;
using Platform::GameObject;
using Quillora::GamePlay::GameSceneViewResizer;
using Quillora::GamePlay::ScreenSizeResize;

namespace {
struct Fitting {
    Engine engine{EngineOptions{.headless = true, .virtualTime = true, .width = 360, .height = 640}};
    // Plain pointers to objects made through the engine's scene; nothing here deletes them, and
    // they are of use only while `engine` lives.
    GameObject* stage = nullptr;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* wide = nullptr;
    Platform::CanvasScaler* scaler = nullptr;

    Fitting() {
        std::string err;
        // EXPECT rather than ASSERT, because fatal gtest assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(engine.Init().ok());
        stage = engine.scene().CreateRoot("Stage");
        stage->AddComponent<GameSceneViewResizer>();
        canvas = engine.scene().CreateRoot("UICanvas");
        canvas->AddComponent<Platform::Canvas>();
        scaler = canvas->AddComponent<Platform::CanvasScaler>();
        panel = canvas->AddChild("Panel");
        wide = canvas->AddChild("Wide");
        wide->transform.Stretch();
        auto* fit = canvas->AddComponent<ScreenSizeResize>();
        fit->canvasScaler = scaler;
        fit->rectTransform = panel;
        fit->rectTransformWidthOnly = wide;
        engine.AdvanceSeconds(1.0 / 60);
    }
    void Resize(int w, int h) {
        engine.renderer()->Resize(w, h);
        engine.AdvanceSeconds(1.0 / 60);  // the first frame that sees the size
    }
};
}  // namespace

TEST(SceneFitting, StageAndCanvasFollowTheOrientationAtOnce) {
    struct Case {
        int w, h;
        bool landscape;
    };
    Fitting f;
    // One scene goes through the sizes in turn, so the portrait cases also prove that the
    // landscape values are undone. The square 1080x1080 counts as portrait.
    for (Case c : {Case{640, 360, true}, Case{360, 640, false}, Case{1080, 1080, false}, Case{1920, 1080, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        f.Resize(c.w, c.h);
        EXPECT_FLOAT_EQ(f.stage->transform.localScale.x, c.landscape ? 1.06f : 1.f);
        EXPECT_FLOAT_EQ(f.stage->transform.localPosition.y, c.landscape ? 0.4f : 0.f);
        EXPECT_FLOAT_EQ(f.scaler->matchWidthOrHeight, c.landscape ? 0.6f : 0.f);
        EXPECT_FLOAT_EQ(f.panel->transform.localScale.x, c.landscape ? 0.8f : 1.f);
        // 200 units of margin on each side in landscape.
        EXPECT_FLOAT_EQ(f.wide->transform.sizeDelta.x, c.landscape ? -400.f : 0.f);
        EXPECT_FLOAT_EQ(f.wide->transform.anchoredPosition.x, 0.f);
    }
}

TEST(SceneFitting, ResizeWithoutTargetsDoesNothing) {
    Engine engine{EngineOptions{.headless = true, .virtualTime = true, .width = 640, .height = 360}};
    std::string err;
    ASSERT_TRUE(engine.Init().ok());
    GameObject* g = engine.scene().CreateRoot("Lonely");
    // A scale that neither layout uses: in this 640x360 window a component that fell back to its
    // own object would leave 0.8 instead of 2.
    g->transform.localScale = {2, 2, 2};
    g->AddComponent<ScreenSizeResize>();
    engine.AdvanceSeconds(2.0 / 60);
    EXPECT_FLOAT_EQ(g->transform.localScale.x, 2.f);
}
