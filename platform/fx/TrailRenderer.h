#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/data/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIDrawList.h"

/// Which way a trail's ribbon faces.
enum class TrailAlignment {
    View,   ///< turned towards the camera along its length (streaks, flames)
    Local,  ///< lying in its object's x-z plane (marks on the ground)
};
GAME_ENUM(TrailAlignment, {"View", TrailAlignment::View}, {"Local", TrailAlignment::Local});

/// A ribbon that follows its object: a point is dropped each time the object has
/// moved `minVertexDistance`, and each point fades out over `time` seconds of game
/// time (slow motion stretches it, time scale 0 freezes it). Width and colour run
/// from the `start` values at the object to the `end` values at the oldest point.
/// Switching the object off drops the ribbon; switched on again it starts afresh.
/// A jump farther than `teleportDistance` in one frame (a portal) starts it afresh too.
class TrailRenderer : public Component {
public:
    ~TrailRenderer() override;

    float time = 0.4f;
    float minVertexDistance = 0.3f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    SpriteRef sprite;  ///< across the ribbon: its v runs from one edge to the other
    bool additive = false;
    TrailAlignment alignment = TrailAlignment::View;
    /// Drops new points while set; the ribbon fades away when cleared.
    bool emitting = true;
    float teleportDistance = 25.0f;

    struct Point {
        Vec3 position;
        float time;  ///< the trail's clock when it was dropped
    };
    /// Oldest first; the object's current position is the ribbon's head beyond them.
    const std::vector<Point>& points() const { return points_; }
    /// The trail's own clock in game seconds.
    float clock() const { return clock_; }
    /// Length of the ribbon from the object to its oldest point.
    float Length() const;
    /// Drops every point.
    void Clear();

    /// Advances by `seconds` of game time (the effect system calls it each frame).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EffectSystem;

    std::vector<Point> points_;
    float clock_ = 0.0f;
    int effectSlot_ = -1;
};
