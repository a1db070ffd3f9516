#include "autoplay/LanePlanner.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "race/PlayerMovement.h"
#include "race/RaceContent.h"

namespace {

using Kind = LanePlanner::Kind;

struct KindTag {
    Kind kind;
    const char* tag;
};
/// The tags a lane choice weighs, in the order the choice as the race goes adds them up.
constexpr KindTag kKinds[] = {{Kind::RedPortal, RaceTags::PortalRed},    {Kind::Coin, RaceTags::Coin},
                              {Kind::EntryPortal, RaceTags::PortalEnter}, {Kind::ExitPortal, RaceTags::PortalExit},
                              {Kind::SlowZone, RaceTags::Decrease},       {Kind::FastZone, RaceTags::Increase},
                              {Kind::Booster, RaceTags::Booster}};

LanePlanner::Marker MarkerOf(GameObject& o, Kind kind) {
    const Vec3 p = o.transform().position();
    // Zones are long boxes; the rest are short enough to count as points.
    const BoxCollider* box = o.GetComponent<BoxCollider>();
    const float half = box ? box->size().z * 0.5f * std::abs(o.transform().lossyScale().z) : 0.0f;
    return {kind, p.x, p.z, half};
}

/// The best of `lanes` by `score`: `keep` until one scores above the best so far by more than `margin`.
template <class Lanes, class Score>
float BestLane(const Lanes& lanes, float keep, float margin, Score score) {
    float best = keep, bestScore = -1e9f;
    for (float x : lanes) {
        const float s = score(x);
        if (s > bestScore + margin) {
            bestScore = s;
            best = x;
        }
    }
    return best;
}

// The plan for a whole track piece: three lanes, chosen every few units of depth.
constexpr float kPlanLanes[3] = {-5.0f, 0.0f, 5.0f};
constexpr float kPlanStep = 5.0f;

/// A marker as the plan sees it: sideways from the track's middle, and the depths it spans.
struct Span {
    Kind kind;
    float x, z0, z1;
};

void Collect(GameObject& o, float centreX, std::vector<Span>& out) {
    // Everything tagged on the piece but its surfaces counts for where the plan starts and ends.
    if (o.activeInHierarchy() && o.tag != RaceTags::Untagged && o.tag != RaceTags::Ground && o.tag != RaceTags::Finish) {
        const LanePlanner::Marker m = LanePlanner::Read(o);
        out.push_back({m.kind, m.x - centreX, m.z - m.halfLength, m.z + m.halfLength});
    }
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), centreX, out);
}

/// How much the plan wants a lane at depth z because of one marker: within `side` of
/// the marker's line, from `before` ahead of it to `after` past it.
struct PlanPull {
    float side, before, after, pull;
};
PlanPull PullOf(Kind kind) {
    switch (kind) {
        case Kind::RedPortal: return {4.0f, 90.0f, 3.0f, -1000.0f};
        case Kind::ExitPortal: return {2.0f, 80.0f, 1.0f, 300.0f};
        case Kind::EntryPortal: return {2.0f, 80.0f, 1.0f, 300.0f};
        case Kind::FastZone: return {2.0f, 50.0f, 0.0f, 60.0f};
        case Kind::SlowZone: return {2.0f, 50.0f, 0.0f, -80.0f};
        case Kind::Booster: return {2.0f, 35.0f, 0.0f, 25.0f};
        case Kind::Coin: return {1.5f, 30.0f, 0.0f, 6.0f};
        case Kind::Other: break;
    }
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

float Pull(const Span& t, float lane, float z) {
    if (t.kind == Kind::Other) return 0.0f;
    const PlanPull p = PullOf(t.kind);
    const bool near = std::abs(t.x - lane) < p.side && z >= t.z0 - p.before && z <= t.z1 + p.after;
    return near ? p.pull : 0.0f;
}

}  // namespace

LanePlanner::Marker LanePlanner::Read(GameObject& o) {
    Kind kind = Kind::Other;
    for (const KindTag& k : kKinds)
        if (o.CompareTag(k.tag)) kind = k.kind;
    return MarkerOf(o, kind);
}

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
    for (const KindTag& k : kKinds)
        for (GameObject* o : scene.FindAllWithTag(k.tag))
            markers_.push_back({Ref<GameObject>(o), k.kind, MarkerOf(*o, k.kind).halfLength});
}

float LanePlanner::Choose(const PlayerMovement& car) {
    if (!scanned_) Scan();
    const Vec3 at = car.transform().position();
    const float centre = car.maxX;
    const float half = PlayerMovement::kSideLimit - tuning_.laneMargin;
    float lanes[13];
    for (int lane = -6; lane <= 6; ++lane) lanes[lane + 6] = centre + half * static_cast<float>(lane) / 6.0f;
    std::vector<Marker> live;
    live.reserve(markers_.size());
    for (const Tracked& t : markers_) {
        GameObject* o = t.object.Get();
        if (!o || !o->activeInHierarchy()) continue;
        const Vec3 p = o->transform().position();
        live.push_back({t.kind, p.x, p.z, t.halfLength});
    }
    last_ = BestLane(lanes, last_, 0.01f, [&](float x) {
        // A small wish to stay where the last choice was, so the car does not weave.
        float score = -0.08f * std::abs(x - last_);
        for (const Marker& m : live) {
            const Kind kind = m.kind;
            const bool zone = kind == Kind::SlowZone || kind == Kind::FastZone;
            const float reach = zone ? m.halfLength : 0.0f;
            // A zone counts from its near end until the car has passed its far end.
            const float ahead = zone ? std::max(m.z - reach - at.z, 0.0f) : m.z - at.z;
            if (zone ? m.z + reach < at.z : ahead < -2.0f) continue;
            if (ahead > (kind == Kind::RedPortal ? tuning_.redLookAhead : tuning_.lookAhead)) continue;
            if (std::abs(m.x - centre) > 50.0f) continue;  // on the other track piece
            const float side = std::abs(m.x - x);
            const float near = std::max(0.0f, 1.0f - std::max(ahead, 0.0f) / tuning_.lookAhead);
            if (kind == Kind::RedPortal && side < tuning_.redPortalClearance) score -= 100.0f * (0.5f + near);
            // Nor across one close ahead: on the way over the car would meet it.
            const bool across = (m.x > std::min(at.x, x) && m.x < std::max(at.x, x));
            if (kind == Kind::RedPortal && across && ahead < 45.0f) score -= 100.0f * (0.5f + near);
            if (kind == Kind::Coin && side < 1.5f) score += 2.0f * near;
            // The shortcut is worth more than any coins: the rivals stand still meanwhile.
            if (kind == Kind::EntryPortal && side < 2.0f) score += 40.0f * (0.5f + near);
            if (kind == Kind::SlowZone && side < 2.2f) score -= 25.0f * (0.5f + near);
            if (kind == Kind::FastZone && side < 2.0f) score += 8.0f * near;
            if (kind == Kind::Booster && side < 1.5f) score += 3.0f * near;
            // The way out of the shortcut piece: the car must pass through it.
            if (kind == Kind::ExitPortal && side < 1.5f) score += 50.0f;
        }
        return score;
    });
    return last_;
}

std::vector<RaceAutopilot::Lane> LanePlanner::PlanTrack(GameObject& track, float centreX) {
    std::vector<Span> things;
    Collect(track, centreX, things);
    float from = 1e9f, to = -1e9f;
    for (const Span& t : things) {
        from = std::min(from, t.z0);
        to = std::max(to, t.z1);
    }
    std::vector<RaceAutopilot::Lane> lanes{{-1e9f, 0.0f}};
    float current = 0.0f;
    for (float z = from - 100.0f; z <= to; z += kPlanStep) {
        const float best = BestLane(kPlanLanes, current, 0.0f, [&](float lane) {
            float score = lane == current ? 5.0f : 0.0f;  // no weaving for nothing
            for (const Span& t : things) {
                score += Pull(t, lane, z);
                // Never cross a red portal's lane on the way to another lane.
                const bool between = t.x > std::min(lane, current) - 2.0f && t.x < std::max(lane, current) + 2.0f;
                if (t.kind == Kind::RedPortal && lane != current && between && std::abs(t.x - current) >= 2.0f &&
                    z >= t.z0 - 45.0f && z <= t.z1 + 3.0f)
                    score -= 1000.0f;
            }
            return score;
        });
        if (best != current) {
            lanes.push_back({z, best});
            current = best;
        }
    }
    return lanes;
}
