/*
 * Builds the GL programs for the world and the UI into the caller's structs, where an id of 0
 * marks a failed build. A GL context must be current.
 */
#include "platform/render/RendererPrograms.h"

#include <epoxy/gl.h>

#include "platform/base/Log.h"
#include "platform/render/GLResources.h"
#include "platform/render/Shaders.h"

namespace RendererPrograms {

bool BuildWorld(MeshProgram& mesh, MeshProgram& plain, SkyProgram& sky) {
    mesh = MeshProgram::Build("mesh", shaders::kMeshFragment);
    plain = MeshProgram::Build("plain mesh", shaders::kMeshFragmentUntextured);
    sky = SkyProgram::Build();
    // All three are tried first, so after a failure some of them may still hold a built program.
    if (!mesh.id || !plain.id || !sky.id) {
        Log::Error("the renderer's shaders did not build; the world will only be cleared");
        return false;
    }
    return true;
}

bool BuildUi(SpriteProgram& sprite) {
    sprite.id = GLResources::BuildProgram("sprite", shaders::kColoredVertex, shaders::kSpriteFragment);
    if (!sprite.id) {
        Log::Error("the renderer's UI shader did not build; the UI will not be drawn");
        return false;
    }
    // GL gives -1 for a uniform that is not active, and setting location -1 is silently ignored.
    sprite.viewProjection = glGetUniformLocation(sprite.id, "u_viewProjection");
    sprite.texture = glGetUniformLocation(sprite.id, "u_texture");
    return true;
}

}  // namespace RendererPrograms
