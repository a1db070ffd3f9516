#pragma once

#include <cstdint>

#include "platform/base/Math.h"

class Light;
class RenderSettings;

/// A built mesh program and where its uniforms are.
struct MeshProgram {
    uint32_t id = 0;
    int model = -1, normalMatrix = -1, viewProjection = -1, color = -1, texture = -1, lit = -1, toLight = -1,
        lightColor = -1, ambient = -1, skyLight = -1, groundLight = -1, eye = -1, fog = -1, fogColor = -1,
        screenUv = -1;

    /// Builds the program from the mesh vertex shader and `fragment`; `id` stays 0 when it does not build.
    static MeshProgram Build(const char* name, const char* fragment);
    /// The uniforms one camera's view shares over all its draws: its matrix and eye, the sun and the fog's colour.
    void SetView(const Mat4& viewProjection, const Vec3& eye, const Light* sun, const RenderSettings& settings) const;
};

/// The sky gradient behind a view, or a flat colour where a view clears to one.
struct SkyProgram {
    uint32_t id = 0;
    int inverseViewProjection = -1, top = -1, horizon = -1, bottom = -1;

    static SkyProgram Build();
    /// One triangle over the whole target on the far plane, graded from `bottom` through
    /// `horizon` to `top` along the view's rays (all three alike: a flat colour). The
    /// depth test and writes are the caller's.
    void Draw(const Mat4& viewProjection, const Color& top, const Color& horizon, const Color& bottom,
              uint32_t emptyVao) const;
};
