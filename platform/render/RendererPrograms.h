#pragma once

/// The renderer's programs and the places of their uniforms (GL names and locations).
struct MeshProgram {
    unsigned id = 0;
    int model, normalMatrix, viewProjection, color, texture, lit, toLight, lightColor, ambient, skyLight,
        groundLight, eye, fog, fogColor, screenUv;
};

struct SkyProgram {
    unsigned id = 0;
    int inverseViewProjection, top, horizon, bottom;
};

struct SpriteProgram {
    unsigned id = 0;
    int viewProjection, texture;
};

namespace RendererPrograms {
/// Builds the textured and the plain mesh program and the sky's; false (with a log line) when one fails.
bool BuildWorld(MeshProgram& mesh, MeshProgram& plain, SkyProgram& sky);
/// Builds the UI's sprite program; false (with a log line) when it fails.
bool BuildUi(SpriteProgram& sprite);
}  // namespace RendererPrograms
