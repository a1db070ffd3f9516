/*
 * Moves a named state forward in time and writes its track values onto objects found by path. Play
 * chooses the state, sorts its keys and shows the first frame; Advance then moves the clock,
 * applies the tracks at the new time and fires the events passed on the way, in that order. Events
 * run component code that may switch the animator off or call Play, so the playing state is
 * checked again after an event. The clock, the state's name and the flag for events at the very
 * start are shared between Play and Advance.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/ComponentOperations.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// Takes one name off the path per turn: "Panel/Title" finds Panel below the root, then Title below
// Panel. An empty path gives the root itself, empty names as in "Panel//Title" are skipped, and a
// name that is not found ends the search with null.
Transform* FindPath(Transform& root, std::string_view path) {
    Transform* at = &root;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty()) at = at->Find(std::string(name));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

Vec3 Evaluate(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than the time. The two returns above ensure that it
    // exists and has a key before it. Where two inner keys share a time, the later one in the list
    // becomes prev, which gives a clean jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    auto prev = next - 1;
    // An on/off flag must not be blended: going from 0 to 1 would otherwise switch the object on
    // halfway to the next key.
    if (track.property == AnimatedProperty::Active) return prev->value;
    const float span = next->time - prev->time;
    const float u = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * u;
}

void SetProperty(GameObject& target, AnimatedProperty property, const Vec3& v) {
    switch (property) {
        case AnimatedProperty::Scale: target.transform().SetLocalScale(v); break;
        case AnimatedProperty::Alpha: {
            if (CanvasGroup* group = target.GetComponent<CanvasGroup>()) {
                group->alpha = v.x;
            } else {
                for (Graphic* g : target.GetComponents<Graphic>()) g->color.a = v.x;
            }
            break;
        }
        case AnimatedProperty::AnchoredPosition:
            if (auto* rect = target.transformAs<RectTransform>()) {
                rect->SetAnchoredPosition({v.x, v.y});
            } else {
                // The track drives x and y only, so z is read back to keep the object's depth.
                const Vec3 p = target.transform().localPosition();
                target.transform().SetLocalPosition({v.x, v.y, p.z});
            }
            break;
        case AnimatedProperty::Active: target.SetActive(v.x >= 0.5f); break;
    }
}

}  // namespace

bool Animator::HasState(std::string_view stateName) const {
    return std::any_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == stateName; });
}

// Looks the state up by name on each call instead of keeping a pointer, which a change to the
// states list could leave dangling. With duplicate names the first one wins, as in Play.
const AnimatorState* Animator::Current() const {
    if (current_.empty()) return nullptr;
    for (const AnimatorState& s : states) {
        if (s.name == current_) return &s;
    }
    return nullptr;
}

void Animator::Play(std::string_view stateName) {
    auto it = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == stateName; });
    if (it == states.end()) {
        Log::Warning("Animator on '" + gameObject().name + "': no state named '" + std::string(stateName) + "'");
        return;
    }
    for (AnimationTrack& track : it->tracks) {
        // Evaluate searches by halves and needs this order. The sort is stable because, among keys
        // at the same time, list order decides which value applies.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    }
    current_ = it->name;
    time_ = 0.0f;
    // Makes the next Advance include events at exactly 0 s, which its usual "later than the last
    // time" test would miss.
    eventsFromStart_ = true;
    // Show the first frame at once, so the state's start never lags a frame behind.
    if (isActiveAndEnabled()) Apply(*it, 0.0f);
}

bool Animator::isPlaying() const {
    const AnimatorState* s = Current();
    // Advance stops a non-looping state exactly at its length, so the comparison turns false
    // there. A non-looping state of length 0 never counts as playing.
    return s && (s->loop || time_ < s->length());
}

void Animator::OnEnable() {
    if (AnimatorSystem* system = AnimatorSystem::Get()) system->Add(*this);
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = AnimatorSystem::Existing()) system->Remove(*this);
}

void Animator::Apply(const AnimatorState& state, float time) {
    for (const AnimationTrack& track : state.tracks) {
        // Evaluate reads the first key unconditionally, so a track without keys must not reach it.
        if (track.keys.empty()) continue;
        Transform* target = FindPath(transform(), track.path);
        if (!target) {
            // The insert succeeds only the first time, so a missing path is logged once per
            // animator rather than every frame. Failed events share this set under an "event:"
            // prefix.
            if (warned_.insert(track.path).second) {
                Log::Warning("Animator on '" + gameObject().name + "': state '" + state.name +
                             "' animates a missing object '" + track.path + "'");
            }
            continue;
        }
        SetProperty(target->gameObject(), track.property, Evaluate(track, time));
    }
}

// Fires events later than `from` and up to `to`, so neighbouring steps never share one: with steps
// 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the first. `includeFrom` adds the start
// itself. Events run in list order, not by time.
void Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeFrom) {
    // A copy, because an event that calls Play overwrites current_. Restarting the same state
    // leaves the name alone but sets time_ back to 0, which is why the time is compared too.
    const std::string playing = current_;
    for (const AnimationEvent& e : state.events) {
        const bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        if (ComponentOperations::Invoke(gameObject(), e.operation) == 0 && warned_.insert("event:" + e.operation).second) {
            Log::Warning("Animator on '" + gameObject().name + "': no component here has the operation '" +
                         e.operation + "'");
        }
        // The event may have switched us off or started another state.
        if (!isActiveAndEnabled() || current_ != playing || time_ != to) return;
    }
}

void Animator::Advance(float seconds) {
    const AnimatorState* state = Current();
    if (!state) return;
    const std::string playing = current_;
    const float length = state->length();
    // A negative or non-finite speed gives a step of 0, so the state holds still and never runs
    // backwards.
    const float step = std::max(0.0f, seconds * (std::isfinite(state->speed) ? state->speed : 0.0f));
    float from = time_;
    bool includeFrom = eventsFromStart_;
    // Cleared before any event fires; clearing it afterwards would undo the flag set by a Play
    // called from an event.
    eventsFromStart_ = false;

    if (state->loop && length > 0.0f) {
        float to = from + step;
        int wraps = 0;
        // Plays each loop out to its end before wrapping. With length 1, time 0.9 and step 0.3, it
        // fires events up to 1, then goes on from 0 to 0.2, including those at 0. After 64 wraps
        // the remaining whole loops are skipped along with their events.
        while (to >= length && wraps++ < 64) {
            // Must be set before firing, since FireEvents stops when time_ differs from its end
            // time.
            time_ = length;
            Apply(*state, length);
            FireEvents(*state, from, length, includeFrom);
            if (!isActiveAndEnabled() || current_ != playing) return;
            to -= length;
            from = 0.0f;
            includeFrom = true;
        }
        if (to >= length) to = std::fmod(to, length);  // a huge step: skip whole loops
        time_ = to;
        Apply(*state, to);
        FireEvents(*state, from, to, includeFrom);
        return;
    }
    // Once the end is reached, later calls have `from` equal to `to`: the last values are still
    // written, but the end events do not fire again.
    const float to = std::min(length, from + step);
    time_ = to;
    Apply(*state, to);
    FireEvents(*state, from, to, includeFrom);
}

GAME_STRUCT(AnimationKey, field("time", &AnimationKey::time), field("value", &AnimationKey::value));
GAME_STRUCT(AnimationTrack, field("path", &AnimationTrack::path), field("property", &AnimationTrack::property),
            field("keys", &AnimationTrack::keys));
GAME_STRUCT(AnimationEvent, field("time", &AnimationEvent::time), field("operation", &AnimationEvent::operation));
GAME_STRUCT(AnimatorState, field("name", &AnimatorState::name), field("tracks", &AnimatorState::tracks),
            field("events", &AnimatorState::events), field("loop", &AnimatorState::loop),
            field("speed", &AnimatorState::speed));

// The quoted names are the keys that templates write, so renaming one breaks the templates that
// use it.
GAME_COMPONENT(Animator, field("states", &Animator::states), field("defaultState", &Animator::defaultState),
               field("useRealTime", &Animator::useRealTime));
