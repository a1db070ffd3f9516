#pragma once

#include <string>
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/base/Math.h"

/// What an animation track drives on its object.
enum class AnimatedProperty {
    /// Local scale (x, y, z).
    Scale,
    /// Alpha (x): of the object's canvas group if it has one, else of its graphics.
    Alpha,
    /// Anchored position (x, y) of its rectangle (local position without one).
    AnchoredPosition,
    /// Active flag (x >= 0.5 is on); holds each key's value until the next key.
    Active,
};

GAME_ENUM(AnimatedProperty, {"Scale", AnimatedProperty::Scale}, {"Alpha", AnimatedProperty::Alpha},
          {"AnchoredPosition", AnimatedProperty::AnchoredPosition}, {"Active", AnimatedProperty::Active});

struct AnimationKey {
    /// Seconds from the start of the state.
    float time = 0.0f;
    Vec3 value{0.0f};
};

/// Keys of one property of one object; values between keys are interpolated linearly.
struct AnimationTrack {
    /// Path of child names from the animator's object ("" for the object itself, "Panel/Title").
    std::string path;
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<AnimationKey> keys;
};

/// At `time` seconds, calls the public operation `operation` of the components on
/// the animator's own object (see ComponentOperations).
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
};

/// A named animation: tracks, events, whether it loops and how fast it plays.
struct AnimatorState {
    std::string name;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    bool loop = false;
    float speed = 1.0f;

    /// Seconds to the last key or event.
    float length() const;
};
