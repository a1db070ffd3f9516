#pragma once

#include "platform/render/MeshPrograms.h"

/// The UI's sprite program and the places of its uniforms.
struct SpriteProgram {
    unsigned id = 0;
    int viewProjection = -1, texture = -1;
};

namespace RendererPrograms {
/// Builds the textured and the plain mesh program and the sky's; false (with a log line) when one fails.
bool BuildWorld(MeshProgram& mesh, MeshProgram& plain, SkyProgram& sky);
/// Builds the UI's sprite program; false (with a log line) when it fails.
bool BuildUi(SpriteProgram& sprite);
}  // namespace RendererPrograms
