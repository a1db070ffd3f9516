/*
 * Keeps the lists of running particle systems and trails, steps them once per Animate and sums
 * what the passes drew in between. Items enter and leave through Track and Untrack, and their own
 * effectSlot_ makes both constant in time, at the price of a list order that changes with
 * removals.
 */
#include "platform/fx/EffectSystem.h"

#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/scene/Engine.h"

// Lists with swap removal; each item keeps its own index in `effectSlot_`.
template <class T>
void EffectSystem::Insert(std::vector<T*>& list, T& item) {
    // A second Track does nothing, so Play and Emit may call it freely.
    if (item.effectSlot_ >= 0) return;
    item.effectSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void EffectSystem::Erase(std::vector<T*>& list, T& item) {
    const int slot = item.effectSlot_;
    if (slot < 0) return;
    const size_t at = static_cast<size_t>(slot);
    if (at < list.size() && list[at] == &item) {
        // Erasing A from A, B, C moves C to slot 0. If the item is itself the last one, the line
        // below writes its old slot back into it, so the reset to -1 must come at the end.
        list[at] = list.back();
        list[at]->effectSlot_ = slot;
        list.pop_back();
    }
    item.effectSlot_ = -1;
}

EffectSystem* EffectSystem::Get() { return Engine::CurrentPart<EffectSystem>(); }
EffectSystem* EffectSystem::Existing() { return Engine::ExistingPart<EffectSystem>(); }

void EffectSystem::Track(ParticleSystem& system) { Insert(systems_, system); }
void EffectSystem::Untrack(ParticleSystem& system) { Erase(systems_, system); }
void EffectSystem::Track(TrailRenderer& trail) { Insert(trails_, trail); }
void EffectSystem::Untrack(TrailRenderer& trail) { Erase(trails_, trail); }

void EffectSystem::NoteDrawn(int quads, int drawCalls, float screens, float screensWanted) {
    drawn_.quads += quads;
    drawn_.drawCalls += drawCalls;
    drawn_.screens += screens;
    drawn_.screensWanted += screensWanted;
}

void EffectSystem::Animate(float gameSeconds, float /*realSeconds*/) {
    // Cleared even when time stands still, or the sums would grow through a pause.
    drawn_ = {};
    if (gameSeconds <= 0.0f) return;  // time stands still: everything stays as it is
    for (size_t i = 0; i < systems_.size();) {
        ParticleSystem* system = systems_[i];
        system->Simulate(gameSeconds);
        if (!system->isAlive()) {
            Untrack(*system);  // the last one moved here: look at slot i again
            continue;
        }
        ++i;
    }
    for (TrailRenderer* trail : trails_) trail->Simulate(gameSeconds);
}

int EffectSystem::liveParticleCount() const {
    int count = 0;
    for (const ParticleSystem* system : systems_) count += system->particleCount();
    return count;
}
