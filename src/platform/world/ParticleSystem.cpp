/*
 * Simulates particles and draws them as quads. Simulate first ages and moves the living particles,
 * then emits new ones along the cycle time, splitting the step where a cycle ends. Play just sets
 * flags; seeding and prewarming wait for EnsureStarted, which Simulate, Emit and Prewarm run
 * first. Positions are kept in world space, so particles do not follow the emitter once born.
 */
#include "platform/world/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/world/ParticleTextures.h"
#include "platform/world/SpriteRenderer.h"
#include "platform/world/WorldTransform.h"

namespace Platform {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kParticleDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kPrewarmStep = 1.f / 30.f;
// Durations below this would make a looping cycle spin without advancing.
constexpr float kMinDuration = 1e-3f;

Vector2 Direction(float degrees) {
    // 0 degrees is +y; positive angles turn counter-clockwise.
    const float r = degrees * kParticleDegToRad;
    return {-std::sin(r), std::cos(r)};
}
}  // namespace

void ParticleSystem::Random::Seed(uint32_t seed) {
    // splitmix64 spreads small seeds over the whole state.
    uint64_t z = static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Setting the low bit keeps the state from being zero, which xorshift would never leave.
    state = (z ^ (z >> 31)) | 1ull;
}

float ParticleSystem::Random::Next01() {
    // xorshift64*: fast, and identical on every platform.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const uint64_t r = state * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
    if (emitting_) return;
    // After Stop(false), while particles are still alive, playing_ is still true: emission then
    // restarts from time 0 without reseeding or prewarming.
    if (!playing_) pendingStart_ = true;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        Clear();
        playing_ = false;
    }
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    // Play returns early while emitting and asks for a fresh start only when playing_ is false, so
    // the full stop has to come first.
    Stop(true);
    Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update(float deltaTime) { Simulate(deltaTime); }

void ParticleSystem::EnsureStarted() {
    if (particles_.capacity() < static_cast<size_t>(std::max(maxParticles, 0)))
        particles_.reserve(static_cast<size_t>(maxParticles));
    if (!pendingStart_) return;
    // Seeding is deferred to the first step so that settings made right after AddComponent
    // (which already plays) still count.
    pendingStart_ = false;
    rng_.Seed(randomSeed);
    // pendingStart_ must already be false here: Prewarm and Simulate call EnsureStarted again and
    // would otherwise recurse without end.
    if (prewarm) Prewarm(duration);
}

void ParticleSystem::Prewarm(float seconds) {
    EnsureStarted();
    // The last step is cut to fit: 0.05 s runs as 1/30 and then 1/60.
    for (float done = 0; done < seconds; done += kPrewarmStep) Simulate(std::min(kPrewarmStep, seconds - done));
}

ParticleSystem::EmitterFrame ParticleSystem::CurrentEmitter() const {
    EmitterFrame f{Matrix2D::Identity(), shape.rotation};
    if (gameObject()) {
        f.localToWorld = WorldTransform::LocalToWorld(*gameObject());
        f.directionDegrees += f.localToWorld.RotationDegrees();
    }
    return f;
}

void ParticleSystem::Emit(int count) {
    EnsureStarted();
    const EmitterFrame frame = CurrentEmitter();
    for (int i = 0; i < count; ++i) EmitOne(frame);
}

void ParticleSystem::EmitOne(const EmitterFrame& frame) {
    if (particleCount() >= maxParticles) return;
    Vector2 local{0, 0};
    float spread = 0;
    switch (shape.kind) {
        case ParticleShape::Kind::Box:
            local = {(rng_.Next01() - 0.5f) * shape.boxSize.x, (rng_.Next01() - 0.5f) * shape.boxSize.y};
            break;
        case ParticleShape::Kind::Cone: {
            const float u = rng_.Next01() * 2.f - 1.f;
            local = {u * shape.radius, 0};
            spread = (rng_.Next01() * 2.f - 1.f) * shape.angle;
            break;
        }
        case ParticleShape::Kind::Edge:
            local = {(rng_.Next01() * 2.f - 1.f) * shape.radius, 0};
            break;
    }
    // Turns just the offset; the direction already includes shape.rotation from CurrentEmitter.
    if (shape.rotation != 0.f) local = Matrix2D::Rotate(shape.rotation).TransformPoint(local);

    Particle& p = particles_.emplace_back();
    p.position = frame.localToWorld.TransformPoint(local);
    p.velocity = Direction(frame.directionDegrees + spread) * rng_.Range(startSpeed);
    p.age = 0;
    // The floor keeps age / lifetime in AppendDrawCmds from dividing by zero.
    p.lifetime = std::max(rng_.Range(startLifetime), 1e-4f);
    p.size = rng_.Range(startSize);
    p.rotation = rng_.Range(startRotation);
    p.angularVelocity = rng_.Range(rotationOverLifetime);
    p.color = startColor;
}

void ParticleSystem::EmitDuring(float from, float step, const EmitterFrame& frame) {
    emitAccumulator_ += static_cast<double>(std::max(rateOverTime, 0.f)) * step;
    // The accumulator keeps the fraction, so 10 per second at any frame rate gives 10 per second;
    // the tolerance stops rounding of the frame steps from losing the last particle of a second.
    const int n = static_cast<int>(emitAccumulator_ + 1e-6);
    // This can leave a value just below zero, which is carried on: 0.9999995 emits one particle
    // and leaves -0.0000005.
    emitAccumulator_ -= n;
    for (int i = 0; i < n; ++i) EmitOne(frame);
    const float to = from + step;
    // The window includes its start and excludes its end, so a burst on the border of two steps
    // fires once, and one at time 0 fires in each cycle.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to)
            for (int i = 0; i < b.count; ++i) EmitOne(frame);
}

void ParticleSystem::Integrate(float dt) {
    const float gy = -kGravity * gravityModifier * dt;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Swap-remove keeps Update free of allocation and shifting.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put, because the particle moved into this slot has not been aged
            // yet.
            continue;
        }
        // Velocity changes before position. The system-wide velocity is added to the movement
        // alone, so it does not build up in the particle.
        p.velocity.y += gy;
        p.position += (p.velocity + velocity) * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    EnsureStarted();
    if (deltaTime <= 0) return;
    // Moving comes before emitting, so new particles keep age 0 and their birth place until the
    // next step.
    Integrate(deltaTime);
    if (emitting_) {
        const EmitterFrame frame = CurrentEmitter();
        const float cycle = std::max(duration, kMinDuration);
        // A cycle that is over (or was shortened while playing) wraps or ends before anything is emitted.
        auto endCycleIfDone = [&] {
            if (time_ < cycle) return;
            if (looping) {
                time_ = 0;
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        };
        // With a cycle of 1, time_ at 0.9 and deltaTime 0.3, the first pass covers 0.1. When
        // looping, time_ then wraps to 0 and the second pass covers 0.2; otherwise emission ends
        // there.
        float remaining = deltaTime;
        endCycleIfDone();
        while (remaining > 0 && emitting_) {
            const float step = std::min(remaining, cycle - time_);
            EmitDuring(time_, step, frame);
            time_ += step;
            remaining -= step;
            endCycleIfDone();
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AppendDrawCmds(const WorldView& view, std::vector<DrawCmd>& out) const {
    if (particles_.empty()) return;
    const TexturePtr& texture = sprite && sprite->texture ? sprite->texture : ParticleTextures::SoftDot();
    const Rect uv = sprite && sprite->texture ? SpriteRenderer::UvRect(*sprite) : Rect{0, 0, 1, 1};
    float aspect = 1.f;
    // Size sets the width and the sprite's shape the height: a 32 × 64 sprite at size 1 draws 1 ×
    // 2 when lengthScale is 1.
    if (sprite && sprite->rect.width > 0) aspect = sprite->rect.height / sprite->rect.width;
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = p.size * Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
        if (size <= 0) continue;
        const float hw = size * 0.5f;
        const float hh = size * aspect * lengthScale * 0.5f;
        float rotation = p.rotation;
        if (alignToVelocity) {
            const Vector2 v = p.velocity + velocity;
            // The quad's top faces +y, which atan2 calls 90 degrees, so moving straight up gives
            // 0. With no movement the particle keeps its own rotation.
            if (v.x != 0 || v.y != 0) rotation = std::atan2(v.y, v.x) / kParticleDegToRad - 90.f;
        }
        const Vector2 corners[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
        AppendQuad(view, Matrix2D::TRS(p.position, rotation, {1, 1}), texture, uv, corners,
                   p.color * colorOverLifetime.Evaluate(t), out);
    }
}

}  // namespace Platform
