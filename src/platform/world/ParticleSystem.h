#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"
#include "platform/world/WorldRenderer.h"

namespace Platform {

// A value drawn uniformly between min and max for each new particle.
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range of one value
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into every cycle of the system.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

// Where particles are born, in the system object's local space, and which way they start.
// Every shape emits along its local +y axis; `rotation` (degrees) turns the emission
// (180 sends rain downwards).
struct ParticleShape {
    enum class Kind { Box, Cone, Edge };
    Kind kind = Kind::Cone;
    Vector2 boxSize{1, 1};  // Box: a random point of this rectangle, centred on the origin
    float angle = 25.f;     // Cone: half the opening angle, degrees
    float radius = 1.f;     // Cone: half-width of the base; Edge: half-length of the line along x
    float rotation = 0.f;
};

// Colour multiplied into a particle's start colour, from birth (start) to death (end).
struct ParticleGradient {
    Color start = Color::White();
    Color end = Color::White();
    Color Evaluate(float t) const { return Color::Lerp(start, end, t); }
};

// CPU particles simulated in world space: particles keep moving where they were born when the
// system object moves. Deterministic: the same seed and the same sequence of time steps give the
// same particles. Update allocates nothing (storage is reserved to maxParticles).
// Lifecycle: with playOnAwake the system restarts every time its object becomes active
// (optionally prewarmed by one duration) and clears when it is deactivated.
class ParticleSystem : public ComponentT<ParticleSystem, WorldRenderer> {
public:
    struct Particle {
        Vector2 position;  // world units
        Vector2 velocity;  // world units per second, without the constant drift
        float age = 0;
        float lifetime = 1;
        float size = 1;      // world units at birth
        float rotation = 0;  // degrees
        float angularVelocity = 0;
        Color color;
    };

    // --- main ---
    float duration = 5.f;
    bool looping = true;
    bool playOnAwake = true;
    bool prewarm = false;
    ParticleRange startLifetime{5.f};
    ParticleRange startSpeed{5.f};
    ParticleRange startSize{1.f};
    ParticleRange startRotation{0.f};         // degrees
    ParticleRange rotationOverLifetime{0.f};  // degrees per second
    Color startColor = Color::White();
    float gravityModifier = 0.f;  // times 9.81 units/s² downwards
    int maxParticles = 1000;
    uint32_t randomSeed = 1;

    // --- emission ---
    float rateOverTime = 10.f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    ParticleShape shape;
    // Constant drift added to every particle's motion (wind), world units per second.
    Vector2 velocity{0, 0};
    ParticleGradient colorOverLifetime;
    // Size factor at birth and at death, interpolated linearly.
    float sizeOverLifetimeStart = 1.f;
    float sizeOverLifetimeEnd = 1.f;

    // --- rendering ---
    // Picture of every particle; none draws ParticleTextures::SoftDot().
    SpritePtr sprite;
    // Turns each particle's long axis along its motion and stretches it by lengthScale (rain).
    bool alignToVelocity = false;
    float lengthScale = 1.f;

    // Starts (or restarts, when stopped) emission from the beginning of a cycle. Playing while
    // already emitting changes nothing.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Runs the simulation ahead by `seconds` in small steps, as if it had been playing.
    void Prewarm(float seconds);
    // Advances the simulation; Update(dt) calls this.
    void Simulate(float deltaTime);
    // Spawns particles at once (counted against maxParticles).
    void Emit(int count);

    // Emitting, or stopped emitting but particles are still alive.
    bool isPlaying() const { return emitting_ || (playing_ && !particles_.empty()); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    std::span<const Particle> particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;
    void AppendDrawCmds(const WorldView& view, std::vector<DrawCmd>& out) const override;

private:
    struct Random {
        uint64_t state = 1;
        void Seed(uint32_t seed);
        float Next01();
        float Range(ParticleRange r) { return r.min + (r.max - r.min) * Next01(); }
    };
    // Emitter placement in world space for one simulation step.
    struct EmitterFrame {
        Matrix2D localToWorld;
        float directionDegrees;
    };
    EmitterFrame CurrentEmitter() const;
    void EnsureStarted();
    void EmitOne(const EmitterFrame& frame);
    void EmitDuring(float from, float step, const EmitterFrame& frame);
    void Integrate(float dt);

    std::vector<Particle> particles_;
    Random rng_;
    float time_ = 0;
    double emitAccumulator_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool pendingStart_ = false;
};

}  // namespace Platform
