/*
 * Tests the dress-up picture at three levels: blending two textures, merging a stack of them, and
 * the component that shows the avatar. The first two work on tiny solid textures and read raw
 * pixel bytes. The component tests share a fixture that provides `dressing` and two empty holders.
 * Which holder a test assigns before LoadCurrentDressing decides whether it gets separate layers
 * or one merged sprite, and it pumps until avatarLoaded before looking at the spawned objects.
 */
#include "dressup/GamePlayDressUp.h"

#include "app/Config.h"
#include "dressup/DressUpTestSupport.h"
#include "dressup/GfxHelper.h"
#include "dressup/TextureMerger.h"
#include "platform/world/SpriteRenderer.h"

namespace QuilloraTest {
namespace {

using namespace Assets::Scripts::DressUp;

Platform::TexturePtr Solid(int w, int h, Platform::Color c) { return Platform::Texture::Create(w, h, c); }

TEST(GfxHelperTest, AlphaBlendMixesTopOverBottomAndRefusesOtherSizes) {
    std::string error;
    EXPECT_EQ(GfxHelper::TextureAlphaBlend(Solid(2, 2, {1, 0, 0, 1}), Solid(3, 2, {0, 0, 1, 1}), &error), nullptr);
    EXPECT_EQ(error, GfxHelper::ALPHA_BLEND_SIZE_ERROR);
    // The bottom comes first and the top second. Swapped, the opaque red would hide the blue
    // completely. Half of 255 is 127.5, so a tolerance of one accepts rounding either way.
    auto out = GfxHelper::TextureAlphaBlend(Solid(2, 2, {1, 0, 0, 1}), Solid(2, 2, {0, 0, 1, 0.5f}), &error);
    ASSERT_NE(out, nullptr);
    const uint8_t* px = out->pixels().Row(0);
    EXPECT_NEAR(px[0], 127, 1);  // red: 1 × 1 × 0.5 / 1
    EXPECT_NEAR(px[2], 128, 1);  // blue: 1 × 0.5
    EXPECT_EQ(px[3], 255);
    // Half over half: a = 0.75.
    out = GfxHelper::TextureAlphaBlend(Solid(1, 1, {1, 0, 0, 0.5f}), Solid(1, 1, {0, 0, 1, 0.5f}));
    // 0.5 + 0.5 × (1 − 0.5) = 0.75, and 0.75 × 255 = 191.25.
    EXPECT_NEAR(out->pixels().Row(0)[3], 191, 1);
}

TEST(TextureMergerTest, LaterLayersCoverEarlierOnesAndTakeTheFirstSize) {
    TextureMerger m;
    m.Setup();
    // Asked of a separate temporary, so `m` stays untouched: with no layer there is no size to
    // take, and the result is null.
    EXPECT_EQ(TextureMerger().Finish(), nullptr);
    m.ApplyTexture(Solid(4, 6, {1, 0, 0, 1}));
    // Fully transparent apart from one pixel, so the red layer must still show wherever the green
    // does not reach.
    auto top = Solid(2, 3, {0, 0, 0, 0});
    top->mutablePixels().SetPixel(0, 0, {0, 1, 0, 1});  // stretched over the top-left 2×2 pixels
    m.ApplyTexture(top);
    auto merged = m.Finish();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->width(), 4);
    EXPECT_EQ(merged->height(), 6);
    EXPECT_EQ(merged->pixels().Row(0)[1], 255);  // green on top
    EXPECT_EQ(merged->pixels().Row(5)[0], 255);  // red below
}

class GamePlayDressUpTest : public DressUpTest {
protected:
    void SetUp() override {
        DressUpTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the
        // lines below would run on a scene that was not prepared.
        if (IsSkipped()) return;
        auto* go = canvas->AddChild("GamePlayDressUp");
        dressing = go->AddComponent<GamePlayDressUp>();
        holder = canvas->AddChild("Holder");
        holder2 = canvas->AddChild("Holder2");
    }
    GamePlayDressUp* dressing = nullptr;
    Platform::GameObject* holder = nullptr;
    Platform::GameObject* holder2 = nullptr;
};

TEST_F(GamePlayDressUpTest, TheSwitchesAreOffUnlessTheLocalConfigurationSaysSo) {
    EXPECT_FALSE(GamePlayDressUp::HasDressUpAvatarEnabled());
    EXPECT_FALSE(GamePlayDressUp::HasFullScreenAvatar());
    Quillora::Config::SetOverride(GamePlayDressUp::CONFIG_ENABLED, "true");
    EXPECT_TRUE(GamePlayDressUp::HasDressUpAvatarEnabled());
    // A second instance goes away by itself.
    canvas->AddChild("Second")->AddComponent<GamePlayDressUp>();
    Frame();
    EXPECT_EQ(GamePlayDressUp::Instance.Get(), dressing);
}

TEST_F(GamePlayDressUpTest, LayersGoIntoBothHoldersInDrawingOrder) {
    dressing->avatarImageHolder = holder;
    dressing->avatarImageHolder2 = holder2;
    dressing->LoadCurrentDressing();
    ASSERT_TRUE(PumpUntil([&] { return dressing->avatarLoaded; }, 10));
    // Six layers for each of the two holders: 2 × 6 = 12.
    ASSERT_EQ(dressing->spawnAvatarObjects.size(), 12u);
    for (auto* h : {holder, holder2}) {
        std::vector<std::string> shown;
        for (size_t i = 0; i < h->childCount(); ++i) {
            auto* image = h->GetChild(i)->GetComponent<Platform::Image>();
            // An active child without a sprite is recorded as "empty" instead of being passed
            // over, so the comparison shows which layer lacks its picture. Inactive children do
            // not count.
            if (h->GetChild(i)->activeSelf()) shown.push_back(image && image->sprite ? "picture" : "empty");
        }
        EXPECT_EQ(shown, std::vector<std::string>(6, "picture"));
    }
    // The first layer of each holder is the skin: the base of the outfit.
    EXPECT_EQ(dressing->dressUpCurrent.payload.bodies[0].id, 101);
    dressing->ClearAvatarObjects();
    EXPECT_TRUE(dressing->spawnAvatarObjects.empty());
}

TEST_F(GamePlayDressUpTest, TheStageAvatarIsOneMergedSpriteThatFadesInOnceBuilt) {
    auto* stage = scene->CreateRoot("Stage");
    dressing->avatarImageHolderOnScene = stage;
    dressing->LoadCurrentDressing();
    dressing->FadeInAvatar(0.5f);  // asked before the build: waits for it
    ASSERT_TRUE(PumpUntil([&] { return dressing->avatarLoaded; }, 10));
    ASSERT_EQ(dressing->spawnAvatarObjects.size(), 1u);
    auto* go = dressing->spawnAvatarObjects[0].Get();
    auto* renderer = go->GetComponent<Platform::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite);
    EXPECT_EQ(renderer->sprite->texture->width(), 600);
    EXPECT_EQ(renderer->sprite->texture->height(), 1000);
    EXPECT_FLOAT_EQ(go->transform.localPosition.y, 0.5f);
    // The white tee covers the skin at the chest: the top layer wins.
    Platform::Color chest = renderer->sprite->texture->pixels().GetPixel(300, 420);
    EXPECT_GT(chest.r, 0.9f);
    EXPECT_GT(chest.b, 0.88f);
    // 0.7 seconds outlasts the 0.5 second fade, so alpha must have reached exactly 1. The same
    // margin serves the fade-out, which ends with the renderer disabled.
    Run(0.7);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FLOAT_EQ(renderer->color.a, 1.f);
    dressing->FadeOutAvatar(0.5f);
    Run(0.7);
    EXPECT_FALSE(renderer->enabled());

    // Without any layer the merged path still places an empty object, here 2.0 high.
    dressing->dressUpCurrent = {};
    dressing->dressUpCurrent.payload.bottom = 15;
    // Called directly, since loading again could replace the outfit set by hand. The count of one
    // also shows that the earlier avatar object is no longer listed.
    dressing->BuildAvatarObjects();
    ASSERT_EQ(dressing->spawnAvatarObjects.size(), 1u);
    EXPECT_FLOAT_EQ(dressing->spawnAvatarObjects[0]->transform.localPosition.y, 2.f);
    EXPECT_EQ(dressing->spawnAvatarObjects[0]->GetComponent<Platform::SpriteRenderer>()->sprite, nullptr);
}

}  // namespace
}  // namespace QuilloraTest
