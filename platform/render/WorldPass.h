#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"

class GLResources;

/// What a camera pass hands to the extra world passes.
struct WorldPassView {
    Mat4 viewProjection{1.0f};
    Vec3 eye{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    uint32_t cullingMask = 0xffffffffu;
    bool fog = false;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};

/// Something the renderer draws in every camera pass after the transparent
/// surfaces, with the depth of the pass's opaque surfaces in place (effects).
/// Passes register a factory from their own source file; the renderer makes one of
/// each while its GL context is current and drops them with itself.
class WorldPass {
public:
    virtual ~WorldPass() = default;
    /// Draws into the bound framebuffer; may change any GL state but the framebuffer and viewport.
    virtual void Draw(const WorldPassView& view, GLResources& resources) = 0;

    using Factory = std::unique_ptr<WorldPass> (*)();
    /// Adds a kind of pass for every renderer made from now on.
    static bool Register(Factory factory);
    static std::vector<std::unique_ptr<WorldPass>> MakeAll();
};
