#pragma once

#include <vector>

#include "platform/scene/EngineSystem.h"

class ParticleSystem;
class TrailRenderer;

/// Runs the particle systems and trails of the running engine: each frame it
/// advances every live one by the frame's game time (after Update, with the
/// tweens). A particle system is listed only while it emits or has particles, so
/// an idle one costs nothing; a trail is listed while its object is active.
class EffectSystem : public EngineSystem {
public:
    /// The running engine's effect system, made on first use; nullptr without an engine.
    static EffectSystem* Get();
    /// The running engine's effect system if one was made.
    static EffectSystem* Existing();

    /// Screens' worth of particle area one view draws at most (see EffectMeshBuilder): a
    /// burst at the camera fills the view many times over, and llvmpipe pays for every
    /// blended pixel. The races' own effects cover up to about 1.2 screens.
    float screenBudget = 1.5f;

    void Track(ParticleSystem& system);
    void Untrack(ParticleSystem& system);
    void Track(TrailRenderer& trail);
    void Untrack(TrailRenderer& trail);

    void Animate(float gameSeconds, float realSeconds) override;

    const std::vector<ParticleSystem*>& liveSystems() const { return systems_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }
    int liveParticleCount() const;

    /// What the effect passes drew (all passes) since the effects last ran: between two
    /// frames, what the last frame drew.
    struct Drawn {
        int quads = 0;
        int drawCalls = 0;
        /// The quads' area in screens (1: as much as one whole view), as drawn and as the
        /// particles asked for before the budget shrank or thinned them.
        float screens = 0.0f;
        float screensWanted = 0.0f;
    };
    void NoteDrawn(int quads, int drawCalls, float screens, float screensWanted);
    const Drawn& drawn() const { return drawn_; }

private:
    template <class T>
    static void Insert(std::vector<T*>& list, T& item);
    template <class T>
    static void Erase(std::vector<T*>& list, T& item);

    std::vector<ParticleSystem*> systems_;
    std::vector<TrailRenderer*> trails_;
    Drawn drawn_;
};
