/*
 * Switches off collisions between the listed layer pairs when the component wakes, skipping
 * malformed entries with a warning.
 */
#include "platform/physics/PhysicsSettings.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

void PhysicsSettings::Awake() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log::Warning("PhysicsSettings on '" + gameObject().name + "': no physics world; the layer matrix is not applied");
        return;
    }
    for (size_t i = 0; i < ignoreLayerPairs.size(); ++i) {
        const std::vector<int>& pair = ignoreLayerPairs[i];
        const bool valid = pair.size() == 2 && pair[0] >= 0 && pair[0] < 32 && pair[1] >= 0 && pair[1] < 32;
        if (!valid) {
            Log::Warning("PhysicsSettings on '" + gameObject().name + "': ignoreLayerPairs[" + std::to_string(i) +
                         "] is not two layers 0..31; skipped");
            continue;
        }
        // Pairs are only ever switched off here. The first call tears down the existing proxies
        // and the following ones find none left, so a long list costs a single rebuild, at the
        // next step or query.
        world->SetLayersCollide(pair[0], pair[1], false);
    }
}

GAME_COMPONENT(PhysicsSettings, field("ignoreLayerPairs", &PhysicsSettings::ignoreLayerPairs));
