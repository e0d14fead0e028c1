/*
 * Checks particle emission, ageing, movement and drawing by stepping systems by hand with
 * Simulate, so the results depend on the chosen step lengths and not on real time. MakeSystem
 * gives a system that emits nothing by itself; each test then sets a rate, adds bursts or calls
 * Emit and compares counts or positions with worked-out values. Two rules run through the numbers:
 * particles born during a step start to age with the next one, and a full system takes no more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/world/Camera.h"
#include "platform/world/ParticleSystem.h"
#include "platform/world/ParticleTextures.h"

using namespace Platform;

namespace {

// A system that emits only what the test asks for.
ParticleSystem* MakeSystem(Scene& scene, const char* name = "Rain") {
    auto* ps = scene.CreateRoot(name)->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    // Longer than the stretches simulated with this default, so the number of living particles
    // equals the number emitted.
    ps->startLifetime = 10;
    ps->startSpeed = {1, 3};
    ps->startSize = {0.1f, 0.3f};
    ps->shape.kind = ParticleShape::Kind::Box;
    ps->shape.boxSize = {10, 1};
    return ps;
}

void Advance(ParticleSystem* ps, float seconds, float step = 1.f / 60) {
    // Rounded and not truncated, because a float quotient such as 0.9 / 0.1 may fall just below 9
    // and would lose a step.
    const int steps = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < steps; ++i) ps->Simulate(step);
}

}  // namespace

TEST(ParticleSystem, SameSeedGivesSameParticlesAndOtherSeedDiffers) {
    auto simulate = [](uint32_t seed) {
        Scene scene;
        auto* ps = MakeSystem(scene);
        ps->randomSeed = seed;
        ps->rateOverTime = 50;
        ps->gravityModifier = 0.5f;
        ps->velocity = {0.3f, 0};
        ps->startRotation = {0, 360};
        Advance(ps, 2);
        // Copied out, because the scene and its particle storage end with this lambda.
        std::vector<ParticleSystem::Particle> out(ps->particles().begin(), ps->particles().end());
        return out;
    };
    const auto a = simulate(7), b = simulate(7), c = simulate(8);
    ASSERT_EQ(a.size(), 100u);
    ASSERT_EQ(a.size(), b.size());
    bool anyDifferent = false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact comparison is intended: the same seed and the same steps must repeat every random
        // draw and every operation.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
        anyDifferent |= !(a[i].position == c[i].position);
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(ParticleSystem, EmissionCountsFollowRateAndBursts) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        float seconds;
        // Length of one Simulate call. The first two cases differ in this alone and must emit the
        // same number.
        float step;
        int expected;
    };
    // At 3 per second a step of 0.1 s earns 0.3 of a particle, so dropping fractions would emit
    // none, while carrying them gives 6 in 2 s. The looping burst fires once in each of three
    // one-second cycles, 3 * 3 = 9. The non-looping case emits for its one second only, 10 + 3 =
    // 13, though 3 s are simulated.
    const std::vector<Case> cases = {
        {"rate at 60 fps", 10, {}, 5, true, 1, 1.f / 60, 10},
        {"rate with one long frame", 10, {}, 5, true, 1, 1, 10},
        {"fraction carried over frames", 3, {}, 5, true, 2, 0.1f, 6},
        {"burst at start", 0, {{0, 25}}, 5, true, 0.1f, 0.05f, 25},
        {"burst later in the cycle", 0, {{1, 4}}, 5, true, 0.9f, 0.1f, 0},
        {"burst once per cycle when looping", 0, {{0.5f, 3}}, 1, true, 3, 0.1f, 9},
        {"non-looping stops at its duration", 10, {{0.5f, 3}}, 1, false, 3, 0.1f, 13},
        {"rate and burst add up", 20, {{0, 5}}, 5, true, 0.5f, 0.05f, 15},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto* ps = MakeSystem(scene);
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->duration = c.duration;
        ps->looping = c.looping;
        Advance(ps, c.seconds, c.step);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    }
}

TEST(ParticleSystem, ParticlesExpireAtTheirLifetimeAndRespectTheCap) {
    Scene scene;
    auto* ps = MakeSystem(scene);
    ps->startLifetime = 1;
    ps->bursts = {{0, 10}};
    // Long enough that the system does not loop during the test and fire the burst again.
    ps->duration = 100;
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    // The burst was born in the first step with age 0, so the particles are 0.6 s old after this
    // one, not 1.1.
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.5f);  // 1.1 s old
    EXPECT_EQ(ps->particleCount(), 0);

    ps->maxParticles = 30;
    ps->rateOverTime = 1000;
    // Each step earns 100 particles, more than three times the cap, so the system is full after
    // the first step and places freed by expiry are filled again.
    Advance(ps, 1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST(ParticleSystem, ThousandParticlesUpdateInPlace) {
    Scene scene;
    auto* ps = MakeSystem(scene);
    ps->maxParticles = 1000;
    ps->startLifetime = {0.5f, 2};
    ps->rateOverTime = 2000;
    Advance(ps, 1);
    ASSERT_EQ(ps->particleCount(), 1000);
    // Storage is reserved up front: a full system dying and re-emitting never moves it.
    const ParticleSystem::Particle* storage = ps->particles().data();
    // No particle lives longer than 2 s, so the whole population is replaced at least once in
    // these 3 s.
    Advance(ps, 3);
    EXPECT_EQ(ps->particles().data(), storage);
    // Not an exact 1000, to leave room for places that were freed and not yet filled again.
    EXPECT_GT(ps->particleCount(), 900);
}

TEST(ParticleSystem, StopLetsParticlesLiveOrClearsThem) {
    Scene scene;
    auto* ps = MakeSystem(scene);
    ps->startLifetime = 1;
    ps->rateOverTime = 100;
    Advance(ps, 0.5f, 0.1f);
    ASSERT_EQ(ps->particleCount(), 50);
    ASSERT_TRUE(ps->isPlaying());

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // The oldest particles were 0.4 s old at the stop and reach 0.9 s here, still under their 1 s
    // lifetime.
    Advance(ps, 0.5f, 0.1f);
    EXPECT_EQ(ps->particleCount(), 50);  // no new ones, the old ones still alive
    // The youngest had age 0 at the stop and are now 1.1 s old, so the last of them are gone and
    // isPlaying turns false.
    Advance(ps, 0.6f, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    Advance(ps, 0.5f, 0.1f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Deactivating the weather group clears it; activating restarts it from the beginning.
    ps->Play();
    Advance(ps, 0.3f, 0.1f);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isEmitting());
    // The clock had reached 0.3 s before the deactivation, so an exact 0 shows a restart and not a
    // resumed run.
    EXPECT_EQ(ps->time(), 0);
}

TEST(ParticleSystem, MovesInWorldSpaceWithGravityDriftAndShape) {
    Scene scene;
    auto* emitter = scene.CreateRoot("Snow");
    emitter->transform.localPosition = {2, 5, 0};
    emitter->transform.localRotation = 180;  // emits downwards
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeed = 2;
    ps->startLifetime = 10;
    ps->shape.kind = ParticleShape::Kind::Edge;
    // An edge without length is a single point, which makes the starting position exact.
    ps->shape.radius = 0;
    ps->velocity = {1, 0};
    ps->gravityModifier = 0;
    ps->Emit(1);
    emitter->transform.localPosition = {100, 100, 0};  // world space: the particle does not follow
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Emitted at (2, 5) with speed 2 downwards plus a drift of 1 to the right, half a second leads
    // to (2.5, 4). The drift is not turned with the emitter; if it were, x would be 1.5.
    EXPECT_NEAR(ps->particles()[0].position.x, 2.5f, 1e-4f);
    EXPECT_NEAR(ps->particles()[0].position.y, 4.f, 1e-4f);

    ps->Clear();
    emitter->transform.localPosition = {0, 0, 0};
    emitter->transform.localRotation = 0;
    ps->velocity = {0, 0};
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->Emit(1);
    ps->Simulate(1);
    // In a single 1 s step gravity changes the velocity first and the new velocity then moves the
    // particle, giving -9.81. The exact fall would be -4.905, so another order or step length
    // changes this value.
    EXPECT_NEAR(ps->particles()[0].position.y, -9.81f, 1e-3f);

    ps->Clear();
    ps->gravityModifier = 0;
    ps->startSpeed = 1;
    ps->shape.kind = ParticleShape::Kind::Cone;
    ps->shape.angle = 30;
    ps->shape.radius = 0.5f;
    ps->Emit(200);
    for (auto& p : ps->particles()) {
        EXPECT_LE(std::abs(p.position.x), 0.5f + 1e-5f);
        // At speed 1 the upward part of the velocity is the cosine of the angle away from straight
        // up, at least 0.866 within 30 degrees.
        EXPECT_GE(p.velocity.y, std::cos(30 * 3.14159265f / 180) - 1e-4f);
    }
}

TEST(ParticleSystem, DrawsOneQuadPerParticleWithLifetimeColourAndSize) {
    Scene scene;
    auto* cam = scene.CreateRoot("Camera")->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::Nothing;
    auto* ps = MakeSystem(scene);
    ps->startSpeed = 0;
    ps->startSize = 1;
    ps->startLifetime = 2;
    ps->shape.boxSize = {0, 0};
    ps->startColor = Color(1, 1, 1, 1);
    ps->colorOverLifetime = {Color(1, 1, 1, 1), Color(1, 0, 0, 0)};
    ps->sizeOverLifetimeStart = 1;
    ps->sizeOverLifetimeEnd = 0;
    ps->Emit(3);
    // Emit adds the particles before the step, so they age by the full second of their 2 s.
    ps->Simulate(1);  // half-way through their lives

    DrawLayer layer;
    cam->BuildLayer(layer, {100, 100});  // 10 px per unit
    // With clearing switched off the particles' own quads are the only commands.
    ASSERT_EQ(layer.cmds.size(), 3u);
    const DrawCmd& c = layer.cmds[0];
    EXPECT_EQ(c.texture, ParticleTextures::SoftDot());
    EXPECT_NEAR(c.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(c.quad[1].x - c.quad[0].x, 5.f, 1e-4f);  // size 1 × factor 0.5 × 10 px
}
