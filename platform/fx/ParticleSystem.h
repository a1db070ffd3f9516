#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/data/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIDrawList.h"

/// Where new particles start and which way they fly.
enum class EmitterShape {
    Point,       ///< at the object, in every direction
    Sphere,      ///< inside a ball of `radius`, flying outward
    Hemisphere,  ///< the upper half of that ball (local +y), flying outward and up
    Cone,        ///< from a disc of `radius`, flying along local +y within `angle` degrees of it
    Box,         ///< inside a box of `boxSize`, flying along local +y
};
GAME_ENUM(EmitterShape, {"Point", EmitterShape::Point}, {"Sphere", EmitterShape::Sphere},
          {"Hemisphere", EmitterShape::Hemisphere}, {"Cone", EmitterShape::Cone}, {"Box", EmitterShape::Box});

/// Whether live particles move with their object (Local) or stay where they were born (World).
enum class SimulationSpace { Local, World };
GAME_ENUM(SimulationSpace, {"Local", SimulationSpace::Local}, {"World", SimulationSpace::World});

/// How a particle's quad faces the camera.
enum class ParticleRenderMode {
    Billboard,  ///< square, facing the camera, turned by the particle's rotation
    Stretched,  ///< drawn long along its velocity (sparks, streaks)
    Flat,       ///< lying flat in the world's horizontal plane (ground rings)
};
GAME_ENUM(ParticleRenderMode, {"Billboard", ParticleRenderMode::Billboard},
          {"Stretched", ParticleRenderMode::Stretched}, {"Flat", ParticleRenderMode::Flat});

/// A burst of `count` particles (up to `countMax` when that is larger) at `time` seconds of a cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int countMax = 0;
};

/// One live particle. Position and velocity are in the system's space.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;         ///< degrees
    float angularVelocity = 0.0f;  ///< degrees per second
    float flip = 0.0f;             ///< tumbling rate in turns per second (0: none)
    float phase = 0.0f;            ///< 0..1, per particle, for tumbling and sway
};

/// A particle emitter: bursts and a steady rate (per second and per unit moved),
/// an emitter shape, random start values between two bounds, gravity and drag,
/// size and colour over the particle's life, drawn as camera-facing quads from an
/// atlas sprite. Time-scale aware: it advances by game time, so slow motion slows
/// it and a time scale of 0 freezes it. It plays when its object becomes active
/// (with `playOnAwake`), stops drawing and drops its particles when it becomes
/// inactive, and costs nothing while no particle lives and it emits nothing.
///
/// Range fields are [min, max] pairs, each start value drawn between them.
/// `sizeOverLife` and `colorOverLife` are keys spread evenly over the life
/// (multiplying the start values); empty keeps the start value.
///
///     "ParticleSystem": {"duration": 0.5, "bursts": [{"time": 0, "count": 40}],
///       "shape": "Sphere", "radius": 0.3, "startSpeed": [6, 14], "startLifetime": [0.3, 0.6],
///       "startSize": [0.1, 0.2], "gravity": 9, "drag": 2, "renderMode": "Stretched",
///       "sprite": "VFX/Spark", "additive": true, "colorOverLife": ["#fff6c0", "#ff9a20", "#ff300000"]}
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Playback.
    float duration = 1.0f;  ///< length of one emission cycle in seconds
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    int maxParticles = 200;

    // Emission.
    float rateOverTime = 0.0f;      ///< particles per second
    float rateOverDistance = 0.0f;  ///< particles per unit the object moves
    std::vector<ParticleBurst> bursts;

    // Shape.
    EmitterShape shape = EmitterShape::Point;
    float radius = 0.5f;
    float angle = 25.0f;
    Vec3 boxSize{1.0f};
    /// Added to every start position, in the object's space.
    Vec3 offset{0.0f};

    // Start values.
    Vec2 startLifetime{1.0f, 1.0f};
    Vec2 startSpeed{5.0f, 5.0f};
    Vec2 startSize{1.0f, 1.0f};
    Vec2 startRotation{0.0f, 0.0f};
    Vec2 angularVelocity{0.0f, 0.0f};
    Vec2 flipRate{0.0f, 0.0f};
    Color startColor{1.0f};
    /// Each particle's colour lies between `startColor` and this one.
    Color startColor2{1.0f};
    /// When set, each particle takes one of these (confetti) instead.
    std::vector<Color> randomColors;
    /// Part of the object's own velocity that new particles keep (world space only).
    float inheritVelocity = 0.0f;

    // Forces.
    float gravity = 0.0f;     ///< units per second squared, down the world's y (negative: rising)
    float drag = 0.0f;        ///< speed lost per second, as a rate (v *= e^(-drag t))
    float sway = 0.0f;        ///< sideways flutter, units per second squared
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Over life.
    std::vector<float> sizeOverLife;
    std::vector<Color> colorOverLife;

    // Look.
    SpriteRef sprite;  ///< empty: a soft round dot
    bool additive = false;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 0.05f;  ///< Stretched: extra length per unit of speed, in seconds

    /// Starts a fresh cycle (particles already alive stay).
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Makes `count` particles at once, as a burst would.
    void Emit(int count);

    bool isEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds since the current cycle began (the start delay included).
    float playTime() const { return playTime_; }

    /// Advances by `seconds` of game time (the effect system calls it each frame).
    void Simulate(float seconds);

    /// Bounding sphere of the live particles in world space (radius 0 when none).
    Vec3 boundsCentre() const;
    float boundsRadius() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EffectSystem;

    void EmitAt(int count, const Mat4& emitterToSpace, const Vec3& from, const Vec3& to, float frameSeconds,
                const Vec3& emitterVelocity);
    void Spawn(const Mat4& emitterToSpace, const Vec3& travel, float ageAhead, const Vec3& emitterVelocity);
    float Random01();
    float Between(const Vec2& range) { return range.x + (range.y - range.x) * Random01(); }
    Vec3 RandomDirection();
    void UpdateBounds();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float playTime_ = 0.0f;
    float cycleTime_ = 0.0f;
    size_t nextBurst_ = 0;
    float rateCarry_ = 0.0f;
    float distanceCarry_ = 0.0f;
    Vec3 lastEmitterPosition_{0.0f};
    bool hasLastPosition_ = false;
    uint32_t random_ = 1;
    Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    int effectSlot_ = -1;  ///< place in the effect system's list of live systems
};
