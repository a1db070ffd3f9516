#include "autoplay/LanePlanner.h"

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "race/PlayerMovement.h"

namespace {
constexpr int kRed = 0;
constexpr int kCoin = 1;
constexpr int kBlue = 2;
constexpr int kExit = 3;
constexpr int kSlow = 4;   // a slowing zone: costs the speed the rivals on the tail are waiting for
constexpr int kFast = 5;   // a speed-up zone
constexpr int kBoost = 6;  // a boost pad

/// Half the length of a marker along the track (zones are long boxes).
float HalfLength(GameObject& o) {
    const BoxCollider* box = o.GetComponent<BoxCollider>();
    return box ? box->size.z * 0.5f * std::abs(o.transform().lossyScale().z) : 0.0f;
}
}  // namespace

void LanePlanner::Reset() {
    markers_.clear();
    scanned_ = false;
    last_ = 0.0f;
}

void LanePlanner::Scan() {
    // The stage and the shortcut piece are both built before the race starts; what
    // is on them is read once. Picked coins are removed: their handles read empty.
    scanned_ = true;
    Scene& scene = Engine::Get().scene();
    for (GameObject* o : scene.FindAllWithTag("PortalRed")) markers_.push_back({Ref<GameObject>(o), kRed});
    for (GameObject* o : scene.FindAllWithTag("Coin")) markers_.push_back({Ref<GameObject>(o), kCoin});
    for (GameObject* o : scene.FindAllWithTag("PortalEnter")) markers_.push_back({Ref<GameObject>(o), kBlue});
    for (GameObject* o : scene.FindAllWithTag("PortalExit")) markers_.push_back({Ref<GameObject>(o), kExit});
    for (GameObject* o : scene.FindAllWithTag("Decrease")) markers_.push_back({Ref<GameObject>(o), kSlow});
    for (GameObject* o : scene.FindAllWithTag("Increase")) markers_.push_back({Ref<GameObject>(o), kFast});
    for (GameObject* o : scene.FindAllWithTag("Booster")) markers_.push_back({Ref<GameObject>(o), kBoost});
}

float LanePlanner::Choose(const PlayerMovement& car) {
    if (!scanned_) Scan();
    const Vec3 at = car.transform().position();
    const float centre = car.maxX;
    const float half = PlayerMovement::kSideLimit - tuning_.laneMargin;
    float best = last_;
    float bestScore = -1e9f;
    for (int lane = -6; lane <= 6; ++lane) {
        const float x = centre + half * static_cast<float>(lane) / 6.0f;
        // A small wish to stay where the last choice was, so the car does not weave.
        float score = -0.08f * std::abs(x - last_);
        for (const Marker& m : markers_) {
            GameObject* o = m.object.Get();
            if (!o || !o->activeInHierarchy()) continue;
            const Vec3 p = o->transform().position();
            const bool zone = m.kind == kSlow || m.kind == kFast;
            const float reach = zone ? HalfLength(*o) : 0.0f;
            // A zone counts from its near end until the car has passed its far end.
            const float ahead = zone ? std::max(p.z - reach - at.z, 0.0f) : p.z - at.z;
            if (zone ? p.z + reach < at.z : ahead < -2.0f) continue;
            if (ahead > (m.kind == kRed ? tuning_.redLookAhead : tuning_.lookAhead)) continue;
            if (std::abs(p.x - centre) > 50.0f) continue;  // on the other track piece
            const float side = std::abs(p.x - x);
            const float near = std::max(0.0f, 1.0f - std::max(ahead, 0.0f) / tuning_.lookAhead);
            if (m.kind == kRed && side < tuning_.redPortalClearance) score -= 100.0f * (0.5f + near);
            // Nor across one close ahead: on the way over the car would meet it.
            const bool across = (p.x > std::min(at.x, x) && p.x < std::max(at.x, x));
            if (m.kind == kRed && across && ahead < 45.0f) score -= 100.0f * (0.5f + near);
            if (m.kind == kCoin && side < 1.5f) score += 2.0f * near;
            // The shortcut is worth more than any coins: the rivals stand still meanwhile.
            if (m.kind == kBlue && side < 2.0f) score += 40.0f * (0.5f + near);
            if (m.kind == kSlow && side < 2.2f) score -= 25.0f * (0.5f + near);
            if (m.kind == kFast && side < 2.0f) score += 8.0f * near;
            if (m.kind == kBoost && side < 1.5f) score += 3.0f * near;
            // The way out of the shortcut piece: the car must pass through it.
            if (m.kind == kExit && side < 1.5f) score += 50.0f;
        }
        if (score > bestScore + 0.01f) {
            bestScore = score;
            best = x;
        }
    }
    last_ = best;
    return best;
}
