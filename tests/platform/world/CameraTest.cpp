/*
 * Checks how a camera maps world units to pixels, picks and orders what it draws, and builds a
 * draw layer. Scenes are put together from tiny sprites whose depth, sorting order and enabled
 * state differ, and the results are compared with values worked out by hand. World y points up
 * while screen y points down from the top edge, and objects with a larger z are drawn earlier, so
 * nearer ones cover them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Camera.h"
#include "platform/world/SpriteRenderer.h"

using namespace Platform;

namespace {

struct ProjectionCase {
    // Half the visible height in world units; the visible width follows from the screen's aspect.
    float orthographicSize;
    Vector2 cameraPos;
    Vector2 screen;
    Vector3 world;
    Vector2 expectedScreen;
};

SpriteRenderer* AddSprite(GameObject* parent, const std::string& name, float z, int order = 0) {
    auto* obj = parent->AddChild(name);
    // Depth is set relative to the parent, so the z that sorting sees also includes the parents'
    // offsets.
    obj->transform.localPosition = {0, 0, z};
    auto* r = obj->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(Texture::Create(10, 10), 100);
    r->sortingOrder = order;
    return r;
}

// Names of the objects drawn, in drawing order.
std::vector<std::string> DrawOrder(const Scene& scene) {
    std::vector<const WorldRenderer*> renderers;
    // The list arrives already sorted; the names are copied in that order, so a test sees the
    // camera's own sorting and nothing added here.
    Camera::CollectRenderers(scene, renderers);
    std::vector<std::string> names;
    for (auto* r : renderers) names.push_back(r->gameObject()->name());
    return names;
}

}  // namespace

TEST(Camera, WorldToScreenAndBackForSizesAndAspects) {
    // Pixels per unit are the screen height divided by twice the orthographic size: 1280 / 10 =
    // 128. In the last case the point lies one unit right of and one above the camera, so it lands
    // at (360 + 128, 640 - 128) = (488, 512).
    const std::vector<ProjectionCase> cases = {
        // Portrait phone, 5 units up and down: 128 px per unit; the origin is the screen centre.
        {5, {0, 0}, {720, 1280}, {0, 0, 0}, {360, 640}},
        {5, {0, 0}, {720, 1280}, {0, 5, 0}, {360, 0}},
        {5, {0, 0}, {720, 1280}, {-2.8125f, -5, 0}, {0, 1280}},
        // Landscape: the same height shows more width.
        {5, {0, 0}, {1280, 720}, {5, 0, 0}, {640 + 5 * 72, 360}},
        // A smaller size zooms in.
        {2.5f, {0, 0}, {720, 1280}, {1, 1, 0}, {360 + 256, 640 - 256}},
        // The camera's position is the centre of the screen.
        {5, {6, -1}, {720, 1280}, {6, -1, 3}, {360, 640}},
        {5, {6, -1}, {720, 1280}, {7, 0, 0}, {488, 512}},
    };
    for (const ProjectionCase& c : cases) {
        Scene scene;
        auto* obj = scene.CreateRoot("Main Camera");
        obj->transform.localPosition = {c.cameraPos.x, c.cameraPos.y, -10};
        auto* cam = obj->AddComponent<Camera>();
        cam->orthographicSize = c.orthographicSize;
        const Vector2 s = cam->WorldToScreen(c.world, c.screen);
        EXPECT_NEAR(s.x, c.expectedScreen.x, 1e-3f) << c.orthographicSize << " " << c.screen.x;
        EXPECT_NEAR(s.y, c.expectedScreen.y, 1e-3f) << c.orthographicSize << " " << c.screen.x;
        // Only x and y are compared on the way back, since a screen point carries no depth; the
        // case with z 3 would not return it.
        const Vector3 back = cam->ScreenToWorld(s, c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        const Rect bounds = cam->WorldBounds(c.screen);
        EXPECT_NEAR(bounds.height, 2 * c.orthographicSize, 1e-5f);
        // Size 5 on a 720x1280 screen shows 10 units of height and 10 * 720 / 1280 = 5.625 units
        // of width.
        EXPECT_NEAR(bounds.width, 2 * c.orthographicSize * c.screen.x / c.screen.y, 1e-5f);
    }
}

TEST(Camera, SortsBySortingOrderThenDepthThenHierarchy) {
    Scene scene;
    auto* stage = scene.CreateRoot("Stage");
    AddSprite(stage, "Background", 10);
    AddSprite(stage, "Overlay", 0, 5);
    AddSprite(stage, "SlotA", 1);
    AddSprite(stage, "SlotB", 1);        // same depth: hierarchy order
    AddSprite(stage, "FadeCopy", 0.9f);  // 0.1 nearer than the slots: drawn after them
    AddSprite(stage, "Behind", 20, -1);  // lower sorting order wins over depth
    auto* group = stage->AddChild("Group");
    // InGroup has a local z of 0 but a total of 9, which puts it between Background at 10 and the
    // slots at 1. Sorted by its local z it would come after FadeCopy.
    group->transform.localPosition = {0, 0, 9};  // depth adds up from the parents
    AddSprite(group, "InGroup", 0);
    // Interface trees draw through their canvases, never through a camera.
    auto* canvas = scene.CreateRoot("UICanvas");
    canvas->AddComponent<Canvas>();
    AddSprite(canvas, "InCanvas", 0);
    // Two separate ways to leave the drawing: an inactive object here, and a disabled component on
    // an active object below.
    auto* off = AddSprite(stage, "Hidden", 0);
    off->gameObject()->SetActive(false);
    auto* disabled = AddSprite(stage, "Disabled", 0);
    disabled->SetEnabled(false);

    EXPECT_EQ(DrawOrder(scene),
              (std::vector<std::string>{"Behind", "Background", "InGroup", "SlotA", "SlotB", "FadeCopy", "Overlay"}));
}

TEST(Camera, BuildLayerClearsWithBackgroundAndCarriesEnabledEffects) {
    Scene scene;
    auto* camObj = scene.CreateRoot("SceneCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    ImageEffect gray;
    gray.kind = ImageEffect::Kind::Grayscale;
    ImageEffect sepia;
    sepia.kind = ImageEffect::Kind::Sepia;
    ImageEffect blur;
    blur.kind = ImageEffect::Kind::Blur;
    // A blur of amount 0 counts as switched off, so it must not reach the layer although nobody
    // disabled it.
    blur.amount = 0;
    cam->effects = {gray, sepia, blur};
    // Effects are addressed by their position in the list, so this switches off gray.
    cam->SetEffectEnabled(0, false);
    auto* stage = scene.CreateRoot("Stage");
    AddSprite(stage, "Near", 0);
    auto* far = AddSprite(stage, "Far", 1);
    far->gameObject()->transform.localPosition.x = 100;  // off screen: culled

    DrawLayer layer;
    cam->BuildLayer(layer, {100, 200});
    EXPECT_EQ(layer.name, "SceneCamera");
    // One command for the clear and one for Near.
    ASSERT_EQ(layer.cmds.size(), 2u);
    EXPECT_EQ(layer.cmds[0].texture, nullptr);
    EXPECT_EQ(layer.cmds[0].color, cam->backgroundColor);
    // Corner 2 lies opposite the origin, so the untextured clear quad covers the whole screen.
    EXPECT_EQ(layer.cmds[0].quad[2], (Vector2{100, 200}));
    EXPECT_NE(layer.cmds[1].texture, nullptr);
    ASSERT_EQ(layer.effects.size(), 1u);
    EXPECT_EQ(layer.effects[0].kind, ImageEffect::Kind::Sepia);
    EXPECT_EQ(cam->pixelSize, (Vector2{100, 200}));

    // Switched back on, the effect keeps its settings.
    cam->SetEffectEnabled(0, true);
    cam->clearFlags = Camera::ClearFlags::Nothing;
    // The layer is reused without being emptied, so BuildLayer has to replace its contents.
    // Appending would leave three commands instead of the single sprite.
    cam->BuildLayer(layer, {100, 200});
    EXPECT_EQ(layer.cmds.size(), 1u);
    ASSERT_EQ(layer.effects.size(), 2u);
    EXPECT_EQ(layer.effects[0], gray);
}

TEST(Camera, AllCamerasSortedByDepthOnlyActiveOnes) {
    Scene scene;
    auto* ui = scene.CreateRoot("UICamera")->AddComponent<Camera>();
    ui->depth = 10;
    auto* world = scene.CreateRoot("WorldCamera")->AddComponent<Camera>();
    world->depth = -1;
    auto* off = scene.CreateRoot("Off")->AddComponent<Camera>();
    off->gameObject()->SetActive(false);
    auto* mid = scene.CreateRoot("Mid")->AddComponent<Camera>();
    mid->depth = 0;

    // The cameras were created in another order, so creation order alone cannot satisfy this.
    EXPECT_EQ(Camera::AllCameras(&scene), (std::vector<Camera*>{world, mid, ui}));
    // Main is expected to be the first camera in that order; disabling it below hands the role to
    // the next one.
    EXPECT_EQ(Camera::Main(&scene), world);
    world->SetEnabled(false);
    EXPECT_EQ(Camera::Main(&scene), mid);
}
