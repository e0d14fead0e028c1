/*
 * Builds world components from JSON descriptions through the factories in ComponentRegistry and
 * checks the fields they fill in, then the messages they return for bad input. Build does the work
 * for both tests: it registers the components, finds the factory by type name and runs it on the
 * given object with a FakeContext, which stands in for the layout loader.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/ComponentRegistry.h"
#include "platform/world/Camera.h"
#include "platform/world/ParticleSystem.h"
#include "platform/world/SpriteRenderer.h"
#include "platform/world/WorldComponents.h"

using namespace Platform;

namespace {

// Knows a single sprite name and reports others through the error argument, which is how the tests
// reach the factory's handling of a failed load. Deferred work is dropped and lookups find
// nothing.
class FakeContext final : public LayoutBuildContext {
public:
    SpritePtr LoadSprite(const std::string& name, std::string& error) override {
        if (name == "Default/logo") return Sprite::Create(Texture::Create(4, 4));
        error = "no sprite \"" + name + "\"";
        return nullptr;
    }
    void Defer(std::function<std::string()>) override {}
    GameObject* Resolve(GameObject&, std::string_view) override { return nullptr; }
    GameObject* root() override { return nullptr; }
};

// Passes the factory's message on unchanged. A type without a factory gives "not registered", so a
// missing registration shows up as a failed comparison rather than a null call. Registration runs
// on each call and must therefore bear repetition.
std::string Build(GameObject& go, const char* type, const char* desc) {
    RegisterWorldComponents();
    const ComponentRegistry::Factory* f = ComponentRegistry::Find(type);
    if (!f) return "not registered";
    FakeContext ctx;
    return (*f)(go, nlohmann::json::parse(desc), ctx);
}

}  // namespace

TEST(WorldComponents, BuildsCameraSpriteAndParticlesFromLayoutDescriptions) {
    Scene scene;
    auto* go = scene.CreateRoot("Stage");
    EXPECT_EQ(Build(*go, "Camera", R"({"orthographicSize": 6.4, "depth": -1, "clearFlags": "Nothing",
        "effects": [{"kind": "Grayscale", "enabled": false},
                    {"kind": "ColorCurves", "red": [[0, 0], [0.5, 1], [1, 1]]},
                    {"kind": "Blur", "blurIterations": 2, "blurSize": 3}]})"),
              "");
    auto* cam = go->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6.4f);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::Nothing);
    ASSERT_EQ(cam->effects.size(), 3u);
    EXPECT_FALSE(cam->IsEffectEnabled(0));
    ASSERT_EQ(cam->effects[1].curveR.size(), 256u);
    EXPECT_EQ(cam->effects[1].curveR[0], 0);
    // The curve becomes a table of 256 bytes with straight lines between the points. Entry 64 is
    // at 64/255, on the slope from (0, 0) to (0.5, 1), so its value is 2 * 64 = 128; entry 200
    // lies past the middle, where the curve stays at 1, or 255.
    EXPECT_EQ(cam->effects[1].curveR[64], 128);
    EXPECT_EQ(cam->effects[1].curveR[200], 255);
    EXPECT_TRUE(cam->effects[1].curveG.empty());
    EXPECT_EQ(cam->effects[2].blurIterations, 2);

    EXPECT_EQ(Build(*go, "SpriteRenderer", R"({"sprite": "Default/logo", "sortingOrder": 3, "flipX": true})"), "");
    auto* sr = go->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite);
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_TRUE(sr->flipX);

    EXPECT_EQ(Build(*go, "ParticleSystem", R"({"rateOverTime": 200, "startSize": [0.05, 0.1],
        "startLifetime": 2, "bursts": [{"time": 0, "count": 5}], "texture": "Streak", "alignToVelocity": true,
        "shape": {"kind": "Box", "size": [12, 1], "rotation": 180}, "velocity": [0.5, 0],
        "colorOverLifetime": {"start": "#FFFFFF", "end": "#FFFFFF00"}, "sizeOverLifetime": [1, 0.5]})"),
              "");
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->shape.kind, ParticleShape::Kind::Box);
    EXPECT_EQ(ps->shape.boxSize, (Vector2{12, 1}));
    EXPECT_FLOAT_EQ(ps->startSize.max, 0.1f);
    // The last two digits of "#FFFFFF00" are the alpha.
    EXPECT_FLOAT_EQ(ps->colorOverLifetime.end.a, 0);
    EXPECT_FLOAT_EQ(ps->sizeOverLifetimeEnd, 0.5f);
    // FakeContext has no sprite called "Streak", so this one must come from somewhere other than
    // LoadSprite.
    ASSERT_TRUE(ps->sprite);
    EXPECT_EQ(ps->bursts.size(), 1u);
}

TEST(WorldComponents, ReportsTheMemberAtFault) {
    Scene scene;
    auto* go = scene.CreateRoot("Stage");
    EXPECT_EQ(Build(*go, "Camera", R"({"orthographicSize": "big"})"), "orthographicSize: expected a number");
    // rfind with position 0 tests for a prefix: the message must start with the path of the faulty
    // member, while the rest of its wording stays free.
    EXPECT_EQ(Build(*go, "Camera", R"({"effects": [{"kind": "Glow"}]})").rfind("effects[0].kind", 0), 0u);
    // The factory puts the member's name in front of the text that LoadSprite left in error.
    EXPECT_EQ(Build(*go, "SpriteRenderer", R"({"sprite": "Missing/one"})"), "sprite: no sprite \"Missing/one\"");
    EXPECT_EQ(Build(*go, "ParticleSystem", R"({"startSpeed": [1]})"), "startSpeed: expected a number or [min, max]");
    EXPECT_EQ(Build(*go, "ParticleSystem", R"({"shape": {"kind": "Star"}})").rfind("shape.kind", 0), 0u);
}
