/*
 * Simulates one emitter's particles and keeps a bounding box around them for culling. Play resets
 * the clocks and enters the system in EffectSystem, whose Animate calls Simulate: it moves the
 * living particles, then emits new ones through EmitAt and Spawn, then refits the bounds.
 * Positions are held in world or emitter space by simulationSpace, and each step that touches the
 * transform has to respect that choice. Randomness comes from random_ alone, so a system with the
 * same seed and the same steps repeats itself.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/fx/EffectSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/SpriteRefField.h"

GAME_STRUCT(ParticleBurst, field("time", &ParticleBurst::time), field("count", &ParticleBurst::count),
            field("countMax", &ParticleBurst::countMax));

GAME_COMPONENT(ParticleSystem, field("duration", &ParticleSystem::duration), field("looping", &ParticleSystem::looping),
               field("playOnAwake", &ParticleSystem::playOnAwake), field("startDelay", &ParticleSystem::startDelay),
               field("maxParticles", &ParticleSystem::maxParticles),
               field("rateOverTime", &ParticleSystem::rateOverTime),
               field("rateOverDistance", &ParticleSystem::rateOverDistance), field("bursts", &ParticleSystem::bursts),
               field("shape", &ParticleSystem::shape), field("radius", &ParticleSystem::radius),
               field("angle", &ParticleSystem::angle), field("boxSize", &ParticleSystem::boxSize),
               field("offset", &ParticleSystem::offset), field("startLifetime", &ParticleSystem::startLifetime),
               field("startSpeed", &ParticleSystem::startSpeed), field("startSize", &ParticleSystem::startSize),
               field("startRotation", &ParticleSystem::startRotation),
               field("angularVelocity", &ParticleSystem::angularVelocity),
               field("flipRate", &ParticleSystem::flipRate), field("startColor", &ParticleSystem::startColor),
               field("startColor2", &ParticleSystem::startColor2),
               field("randomColors", &ParticleSystem::randomColors),
               field("inheritVelocity", &ParticleSystem::inheritVelocity), field("gravity", &ParticleSystem::gravity),
               field("drag", &ParticleSystem::drag), field("sway", &ParticleSystem::sway),
               field("simulationSpace", &ParticleSystem::simulationSpace),
               field("sizeOverLife", &ParticleSystem::sizeOverLife),
               field("colorOverLife", &ParticleSystem::colorOverLife), field("sprite", &ParticleSystem::sprite),
               field("additive", &ParticleSystem::additive), field("renderMode", &ParticleSystem::renderMode),
               field("lengthScale", &ParticleSystem::lengthScale));

namespace {

constexpr float kTwoPi = 6.2831853f;
// The longest frame a system takes in one go: a hitch does not throw particles across the screen.
constexpr float kMaxStep = 0.1f;

/// The running engine's count of particle systems seeded: the same run draws the same particles.
struct SeedCounter {
    uint32_t value = 0x9e3779b9u;
};

// Steps the engine's counter and scrambles the bits, so systems made one after another get unlike
// seeds. With no engine each call returns the same seed, the one the first system of an engine
// would get.
uint32_t NextSeed() {
    SeedCounter* counter = Engine::CurrentPart<SeedCounter>();
    uint32_t z = SeedCounter{}.value + 0x6d2b79f5u;
    if (counter) z = counter->value += 0x6d2b79f5u;
    z = (z ^ (z >> 15)) * 0x2c1b3c6du;
    z = (z ^ (z >> 12)) * 0x297a2d39u;
    z ^= z >> 15;
    // Random01's shifts and xors would turn a zero state into zero forever.
    return z ? z : 1u;
}

}  // namespace

ParticleSystem::ParticleSystem() : random_(NextSeed()) {}

ParticleSystem::~ParticleSystem() {
    if (effectSlot_ >= 0) {
        // Uses Existing and not Get, so destroying a system never makes an effect system just to
        // leave it.
        if (EffectSystem* system = EffectSystem::Existing()) system->Untrack(*this);
    }
}

// A xorshift step. The top 24 bits fit a float exactly, and both 0 and 1 can come out, so callers
// that turn the result into an index must guard the upper end.
float ParticleSystem::Random01() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) * (1.0f / 16777215.0f);
}

// Even over the sphere: a height drawn evenly together with an even angle favours no direction,
// while two even angles would crowd the poles. The height goes into y.
Vec3 ParticleSystem::RandomDirection() {
    const float z = Random01() * 2.0f - 1.0f;
    const float a = Random01() * kTwoPi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(a), z, r * std::sin(a));
}

void ParticleSystem::OnEnable() {
    // Forgets the old position, so a move made while disabled counts neither as speed nor as
    // distance to emit over.
    hasLastPosition_ = false;
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    emitting_ = false;
    particles_.clear();
    if (EffectSystem* system = EffectSystem::Existing()) system->Untrack(*this);
}

void ParticleSystem::Play() {
    // Simulate walks the bursts with one forward index and stops at the first that is not due, so
    // they must be in order of time.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    emitting_ = true;
    playTime_ = 0.0f;
    cycleTime_ = 0.0f;
    nextBurst_ = 0;
    rateCarry_ = 0.0f;
    distanceCarry_ = 0.0f;
    if (isActiveAndEnabled()) {
        if (EffectSystem* system = EffectSystem::Get()) system->Track(*this);
    }
}

// Living particles still run to the end of their lives; Clear is what removes them at once.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// Adds particles at once, whether or not the system plays. Passing the same point as start and
// end, with 0 seconds, gives them no travel and no head start.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const bool world = simulationSpace == SimulationSpace::World;
    const Mat4 toSpace = world ? transform().localToWorldMatrix() : Mat4(1.0f);
    const Vec3 here = world ? transform().position() : Vec3(0.0f);
    EmitAt(count, toSpace, here, here, 0.0f, Vec3(0.0f));
    if (isActiveAndEnabled()) {
        if (EffectSystem* system = EffectSystem::Get()) system->Track(*this);
    }
    // The next pass may cull this system before Simulate runs again, so the bounds must already
    // hold the new particles.
    UpdateBounds();
}

void ParticleSystem::EmitAt(int count, const Mat4& emitterToSpace, const Vec3& from, const Vec3& to,
                            float frameSeconds, const Vec3& emitterVelocity) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Spread the new particles over the frame and over the way the emitter came,
        // so a fast emitter leaves an even stream rather than clumps.
        const float f = (static_cast<float>(i) + Random01()) / static_cast<float>(count);
        // The matrix already places particles at the emitter's new position, so travel leads back
        // along its way. Going from x = 0 to x = 10, f = 0.25 gives -7.5: the particle starts at x
        // = 2.5 and has lived for three quarters of the frame.
        Spawn(emitterToSpace, (from - to) * (1.0f - f), frameSeconds * (1.0f - f), emitterVelocity);
    }
}

void ParticleSystem::Spawn(const Mat4& emitterToSpace, const Vec3& travel, float ageAhead,
                           const Vec3& emitterVelocity) {
    Vec3 position(0.0f), direction(0.0f, 1.0f, 0.0f);
    switch (shape) {
        case EmitterShape::Point: direction = RandomDirection(); break;
        case EmitterShape::Sphere:
        case EmitterShape::Hemisphere: {
            direction = RandomDirection();
            if (shape == EmitterShape::Hemisphere) direction.y = std::abs(direction.y);
            // The cube root spreads particles evenly through the volume; a plain random radius
            // would crowd them at the centre.
            position = direction * (radius * std::cbrt(Random01()));
            break;
        }
        case EmitterShape::Cone: {
            const float a = Random01() * kTwoPi;
            // The square root does the same for the disc's area. It also sets the tilt: with angle
            // 30 and r = 0.5 a particle leaves at 15 degrees.
            const float r = std::sqrt(Random01());
            const Vec3 radial(std::cos(a), 0.0f, std::sin(a));
            position = radial * (radius * r);
            // Tilt grows towards the rim, as from the tip of a cone.
            const float tilt = glm::radians(angle) * r;
            direction = Vec3(0.0f, std::cos(tilt), 0.0f) + radial * std::sin(tilt);
            break;
        }
        case EmitterShape::Box:
            // Box particles keep the upward direction set at the top.
            position = (Vec3(Random01(), Random01(), Random01()) - 0.5f) * boxSize;
            break;
    }
    position += offset;

    Particle p;
    p.position = Vec3(emitterToSpace * Vec4(position, 1.0f)) + travel;
    // The matrix may carry scale, so the direction is brought back to length 1 and startSpeed
    // means the same under any emitter scale.
    Vec3 dir = glm::mat3(emitterToSpace) * direction;
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vec3(0.0f, 1.0f, 0.0f);
    p.velocity = dir * Between(startSpeed) + emitterVelocity * inheritVelocity;
    p.lifetime = std::max(Between(startLifetime), 0.001f);
    p.size = Between(startSize);
    p.rotation = Between(startRotation);
    p.angularVelocity = Between(angularVelocity);
    p.flip = Between(flipRate);
    p.phase = Random01();
    if (!randomColors.empty()) {
        // Random01 can return 1, which with three colours would pick index 3; the cap makes it 2.
        const size_t pick = std::min(randomColors.size() - 1, static_cast<size_t>(Random01() * randomColors.size()));
        p.color = randomColors[pick];
    } else {
        p.color = glm::mix(startColor, startColor2, Random01());
    }
    if (ageAhead > 0.0f) {
        p.age = ageAhead;
        // Catches up the part of the frame already lived in a straight line, without gravity, drag
        // or sway.
        p.position += p.velocity * ageAhead;
    }
    particles_.push_back(p);
}

// Living particles move before new ones are emitted, because newborns already get their share of
// this step from EmitAt and would otherwise age twice.
void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    const float dt = std::min(seconds, kMaxStep);
    const bool world = simulationSpace == SimulationSpace::World;
    const Transform& t = transform();
    const Vec3 here = t.position();
    const Vec3 emitterVelocity = hasLastPosition_ ? (here - lastEmitterPosition_) / dt : Vec3(0.0f);

    // Live particles.
    const Vec3 down = world ? Vec3(0.0f, -gravity, 0.0f) : t.InverseTransformDirection(Vec3(0.0f, -gravity, 0.0f));
    // The exponential makes drag independent of the frame rate: with drag 2, one step of 0.1 keeps
    // about 0.82 of the speed, and so do two steps of 0.05.
    const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one still gets its
            // step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += down * dt;
        if (sway != 0.0f) {
            const float a = p.age * 2.7f + p.phase * kTwoPi;
            p.velocity += Vec3(std::sin(a), 0.0f, std::cos(a * 0.8f)) * (sway * dt);
        }
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    // Emission.
    if (emitting_) {
        playTime_ += dt;
        // Only the part of the step after startDelay emits: with a delay of 0.5, a playTime_ of
        // 0.52 and a dt of 0.05, running is 0.02.
        const float running = std::min(dt, playTime_ - startDelay);
        if (running > 0.0f) {
            const Mat4 toSpace = world ? t.localToWorldMatrix() : Mat4(1.0f);
            const Vec3 from = world && hasLastPosition_ ? lastEmitterPosition_ : here;
            const Vec3 to = world ? here : Vec3(0.0f);
            const Vec3 fromSpace = world ? from : Vec3(0.0f);
            cycleTime_ += running;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) {
                const ParticleBurst& b = bursts[nextBurst_++];
                int count = b.count;
                // Both ends are included: count 3 and countMax 5 multiply by 3 and add 0, 1 or 2.
                // The 0.9999 keeps a Random01 of 1 from adding 3.
                if (b.countMax > b.count) count += static_cast<int>(Random01() * static_cast<float>(b.countMax - b.count + 1) * 0.9999f);
                EmitAt(count, toSpace, to, to, 0.0f, world ? emitterVelocity : Vec3(0.0f));
            }
            // Fractions carry over between steps: a rate of 30 at 60 steps a second adds 0.5 each
            // time and so emits one particle every second step.
            rateCarry_ += rateOverTime * running;
            if (hasLastPosition_ && rateOverDistance > 0.0f) distanceCarry_ += glm::length(here - lastEmitterPosition_) * rateOverDistance;
            const int byTime = static_cast<int>(rateCarry_);
            const int byDistance = static_cast<int>(distanceCarry_);
            rateCarry_ -= static_cast<float>(byTime);
            distanceCarry_ -= static_cast<float>(byDistance);
            if (byTime + byDistance > 0)
                EmitAt(byTime + byDistance, toSpace, fromSpace, to, running, world ? emitterVelocity : Vec3(0.0f));
            if (cycleTime_ >= duration) {
                if (looping && duration > 0.0f) {
                    // Keeps the overshoot so that loops do not drift: a cycleTime_ of 1.03 with
                    // duration 1 goes on at 0.03, and bursts due by then fire in the next step. A
                    // duration of 0 goes to the other branch, as fmod by 0 has no result.
                    cycleTime_ = std::fmod(cycleTime_, duration);
                    nextBurst_ = 0;
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // Noted even while nothing is emitted, so a later Play does not count the way covered in the
    // meantime.
    lastEmitterPosition_ = here;
    hasLastPosition_ = true;
    UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
    if (particles_.empty()) {
        boundsMin_ = boundsMax_ = Vec3(0.0f);
        return;
    }
    Vec3 lo(particles_.front().position), hi(lo);
    float biggest = 0.0f;
    for (const Particle& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        biggest = std::max(biggest, p.size);
    }
    float grow = biggest;
    // The size keys may swell a particle past its start size: size 0.2 with a key of 3 grows the
    // box by 0.6 on every side.
    for (float k : sizeOverLife) grow = std::max(grow, biggest * k);
    if (renderMode == ParticleRenderMode::Stretched) grow += biggest;
    boundsMin_ = lo - Vec3(grow);
    boundsMax_ = hi + Vec3(grow);
}

// The box is kept in simulation space, so a local one is carried into the world here, with the
// transform as it stands now.
Vec3 ParticleSystem::boundsCentre() const {
    const Vec3 c = (boundsMin_ + boundsMax_) * 0.5f;
    return simulationSpace == SimulationSpace::World ? c : transform().TransformPoint(c);
}

float ParticleSystem::boundsRadius() const {
    if (particles_.empty()) return 0.0f;
    float r = glm::length(boundsMax_ - boundsMin_) * 0.5f;
    if (simulationSpace == SimulationSpace::Local) {
        const Vec3 s = glm::abs(transform().lossyScale());
        // Takes the largest axis scale, so the sphere still holds the box when the emitter is
        // stretched along one axis; abs covers mirrored scales.
        r *= std::max(s.x, std::max(s.y, s.z));
    }
    return r;
}
