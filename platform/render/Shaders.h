#pragma once

/// GLSL ES 3.00 sources of the renderer's programs (they run on GL 3.3 core and GLES 3.0 alike).
namespace shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// The same without a texture: for materials that have none (most of the world).
extern const char* const kMeshFragmentUntextured;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// A textured, vertex-coloured vertex placed by `u_viewProjection`: sprites and effects.
extern const char* const kColoredVertex;
extern const char* const kSpriteFragment;
/// Effect particles and trails: premultiplied, the faint edge of a texture discarded.
extern const char* const kEffectFragment;

}  // namespace shaders
