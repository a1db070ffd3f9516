#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

/// Keeps the world from being drawn while a screen hides all of it: the main camera
/// draws nothing but its clear, in a colour of the screen's, and gets its own
/// settings back when the cover is lifted (or goes with its owner). A slow renderer
/// would otherwise spend most of each frame of the start on a track nobody sees.
class WorldCover {
public:
    WorldCover() = default;
    ~WorldCover();
    WorldCover(const WorldCover&) = delete;
    WorldCover& operator=(const WorldCover&) = delete;

    /// Covers the current main camera's view (nothing when there is none or it is covered).
    void Cover(const Color& color);
    /// The colour the covered view clears to (where the screen leaves a strip uncovered).
    void SetColor(const Color& color);
    /// Gives the camera its settings back; nothing when not covering.
    void Lift();
    bool covering() const { return static_cast<bool>(camera_); }

private:
    Ref<Camera> camera_;
    uint32_t mask_ = 0;
    CameraClear clear_ = CameraClear::Sky;
    Color color_{0.0f};
};
