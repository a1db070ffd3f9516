#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/anim/AnimatorState.h"

/// Plays named states on its object and the objects below it. While enabled it
/// writes the state's values every frame (so a tween on the same values should
/// switch it off first); switched off it holds still. Each time it is switched on
/// (or its object shown) it starts its default state again, if it has one.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    /// Played when switched on; empty plays nothing until Play is called.
    std::string defaultState;
    /// Advances by real time, unaffected by the time scale.
    bool useRealTime = false;

    /// Starts a state from its beginning. An unknown name logs a warning and keeps
    /// what plays now.
    void Play(std::string_view stateName);
    bool HasState(std::string_view stateName) const;
    /// Name of the state playing (or held at its end); empty when none.
    const std::string& currentState() const { return current_; }
    /// Seconds into the current state.
    float stateTime() const { return time_; }
    /// A state is running and has not reached its end (looping states never do).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Advances the current state by `seconds` (called by the animation step).
    void Advance(float seconds);

private:
    const AnimatorState* Current() const;
    void Apply(const AnimatorState& state, float time);
    void FireEvents(const AnimatorState& state, float from, float to, bool includeFrom);

    std::string current_;
    float time_ = 0.0f;
    bool eventsFromStart_ = true;
    std::set<std::string, std::less<>> warned_;
};
