/*
 * Runs a whole engine without a window and checks input, redrawing, screenshots and the automation
 * commands against one small scene. Each test builds its own fixture and then advances engine time
 * or sends a command, so layout and drawing happen at known moments. Positions are given in canvas
 * units when the scene is built, but taps, screenshots and reported rectangles use frame pixels,
 * which are twice as large here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/automation/AutomationServer.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"

using namespace Platform;

namespace {

// A headless engine at half the reference size with a dark background and one red button
// centred in the lower half of the canvas.
struct Fixture {
    Engine engine{EngineOptions{.headless = true, .virtualTime = true, .width = 360, .height = 640}};
    GameObject* button = nullptr;
    int clicks = 0;

    Fixture() {
        std::string err;
        EXPECT_TRUE(engine.Init().ok());
        GameObject* canvas = engine.scene().CreateRoot("UICanvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->referenceResolution = {720, 1280};
        GameObject* bg = canvas->AddChild("Background");
        bg->transform.Stretch();
        bg->AddComponent<Image>()->color = Color::RGBA8(20, 20, 40);
        button = canvas->AddChild("Button");
        button->transform.anchoredPosition = {0, -320};
        button->transform.sizeDelta = {200, 100};
        button->AddComponent<Image>()->color = Color::RGBA8(255, 0, 0);
        // The listener captures the fixture's address, so a fixture must stay where it was built
        // for as long as its engine can deliver clicks.
        button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
};

}  // namespace

TEST(Engine, TapHitsButtonThroughTheCanvasScale) {
    Fixture f;
    f.engine.AdvanceSeconds(0.1);
    // Canvas (0,-320) from the centre of 720x1280 is frame pixel (180, 480) at half size.
    EXPECT_EQ(f.engine.Tap({180, 480}), "/UICanvas/Button");
    EXPECT_EQ(f.clicks, 1);
    // This point lies outside the button, so the stretched background takes the tap and the click
    // count stays at one.
    EXPECT_EQ(f.engine.Tap({20, 20}), "/UICanvas/Background");
    EXPECT_EQ(f.clicks, 1);
}

TEST(Engine, StillScreenRendersNoFramesAndAnimationDoes) {
    Fixture f;
    f.engine.AdvanceSeconds(0.5);
    // The first half second lets the initial drawing finish; the count after it is the baseline
    // for the rest of the test.
    const uint64_t settled = f.engine.framesRendered();
    EXPECT_GE(settled, 1u);
    f.engine.AdvanceSeconds(2.0);
    EXPECT_EQ(f.engine.framesRendered(), settled);
    // Frames run are counted even when nothing is drawn. The 2.5 seconds so far make about 150 at
    // 60 per second, so 100 leaves slack.
    EXPECT_GE(f.engine.framesRun(), 100u);

    Tweens::AnchorPosY(f.button, 0.f, 0.5f);
    f.engine.AdvanceSeconds(1.0);
    // About 30 frames of movement at 60 per second, then still again.
    EXPECT_GE(f.engine.framesRendered(), settled + 25);
    // The tween lasts half a second, 0.5 * 60 = 30 frames; the margin of five either way covers
    // its first and last frames.
    EXPECT_LE(f.engine.framesRendered(), settled + 35);
}

TEST(Engine, ScreenshotHasTheRequestedSizeAndShowsTheScreen) {
    Fixture f;
    f.engine.AdvanceSeconds(0.1);
    auto file = std::filesystem::temp_directory_path() / "quillora_engine_shot.png";
    std::string err;
    auto shot = f.engine.Screenshot(file.string());
    ASSERT_TRUE(shot) << shot.error();
    auto img = ImageCodec::DecodeFile(file.string(), &err);
    ASSERT_TRUE(img) << err;
    EXPECT_EQ(img->width, 360);
    EXPECT_EQ(img->height, 640);
    // The middle of the red button. The corner pixel below shows the background, whose red is 20 /
    // 255, about 0.08.
    Color centre = img->GetPixel(180, 480);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
    Color corner = img->GetPixel(5, 5);
    EXPECT_LT(corner.r, 0.2f);
    std::filesystem::remove(file);
}

TEST(Engine, AutomationDrivesTheEngine) {
    Fixture f;
    AutomationServer server(f.engine);
    auto a = server.Handle(R"({"cmd":"click","path":"/UICanvas/Button"})");
    EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(f.clicks, 1);
    auto tree = server.Handle(R"({"cmd":"tree"})");
    ASSERT_TRUE(tree["ok"].get<bool>());
    bool found = false;
    for (auto& o : tree["objects"])
        if (o["path"] == "/UICanvas/Button") {
            found = true;
            // The button's 200 by 100 canvas units become 100 by 50 pixels around (180, 480), so
            // the left edge is 180 - 50 = 130 and the top 480 - 25 = 455.
            EXPECT_EQ(o["rect"], nlohmann::json({130, 455, 100, 50}));
            EXPECT_TRUE(o["visible"].get<bool>());
        }
    EXPECT_TRUE(found);
    f.button->SetActive(false);
    // A deactivated object counts as not visible, so the wait succeeds.
    auto gone = server.Handle(R"({"cmd":"wait","path":"/UICanvas/Button","visible":false,"timeout":1})");
    EXPECT_TRUE(gone["ok"].get<bool>()) << gone.dump();
    auto st = server.Handle(R"({"cmd":"state"})");
    EXPECT_TRUE(st["state"].contains("framesRendered"));
}
