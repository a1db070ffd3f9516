/*
 * Scans every key and event, since neither list need be sorted; an empty state has length 0.
 */
#include "platform/anim/AnimatorState.h"

#include <algorithm>

float AnimatorState::length() const {
    float end = 0.0f;
    for (const AnimationTrack& track : tracks) {
        for (const AnimationKey& key : track.keys) end = std::max(end, key.time);
    }
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}
