/*
 * Records an object's path as time-stamped points and measures the ribbon they form. Enabling
 * registers the trail with the effect system; from then on Simulate advances the clock, removes
 * old points from the front and appends new ones at the back, which keeps points_ sorted by age.
 * Length relies on that order and changes nothing.
 */
#include "platform/fx/TrailRenderer.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/fx/EffectSystem.h"
#include "platform/scene/Transform.h"
#include "platform/ui/SpriteRefField.h"

GAME_COMPONENT(TrailRenderer, field("time", &TrailRenderer::time),
               field("minVertexDistance", &TrailRenderer::minVertexDistance),
               field("startWidth", &TrailRenderer::startWidth), field("endWidth", &TrailRenderer::endWidth),
               field("startColor", &TrailRenderer::startColor), field("endColor", &TrailRenderer::endColor),
               field("sprite", &TrailRenderer::sprite), field("additive", &TrailRenderer::additive),
               field("alignment", &TrailRenderer::alignment), field("emitting", &TrailRenderer::emitting),
               field("teleportDistance", &TrailRenderer::teleportDistance));

TrailRenderer::~TrailRenderer() {
    if (effectSlot_ >= 0) {
        if (EffectSystem* system = EffectSystem::Existing()) system->Untrack(*this);
    }
}

void TrailRenderer::OnEnable() {
    Clear();
    if (EffectSystem* system = EffectSystem::Get()) system->Track(*this);
}

void TrailRenderer::OnDisable() {
    Clear();
    if (EffectSystem* system = EffectSystem::Existing()) system->Untrack(*this);
}

// clock_ keeps its value, since ages are only ever differences from it.
void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    clock_ += seconds;
    const Vec3 here = transform().position();
    if (!points_.empty() && glm::length(here - points_.back().position) > teleportDistance) points_.clear();
    // Points older than the trail's time have faded out; the oldest one stays while the
    // next is still younger, so the tail fades smoothly instead of jumping a segment.
    size_t expired = 0;
    while (expired + 1 < points_.size() && clock_ - points_[expired + 1].time >= time) ++expired;
    // With time 0.4 and ages 0.7, 0.5 and 0.1, only the first point goes: the 0.5 one still
    // anchors the fading segment.
    if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
    // The loop above never removes the last point. While emitting it stays, however old, as the
    // reference for minVertexDistance.
    if (points_.size() == 1 && clock_ - points_.front().time >= time && !emitting) points_.clear();
    if (emitting && (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance)) {
        points_.push_back({here, clock_});
    }
}

float TrailRenderer::Length() const {
    // From the object back along the points, cut where the age reaches the trail's time.
    Vec3 previous = transform().position();
    float previousAge = 0.0f, length = 0.0f;
    for (size_t i = points_.size(); i-- > 0;) {
        const Point& p = points_[i];
        const float age = clock_ - p.time;
        const float segment = glm::length(p.position - previous);
        if (age >= time) {
            const float span = age - previousAge;
            // With time 0.4, ages 0.3 then 0.5 and a segment of 2, half the segment counts, adding
            // 1. A near-zero span adds nothing, which avoids dividing by zero.
            length += span > 1e-6f ? segment * std::clamp((time - previousAge) / span, 0.0f, 1.0f) : 0.0f;
            break;
        }
        length += segment;
        previous = p.position;
        previousAge = age;
    }
    return length;
}
