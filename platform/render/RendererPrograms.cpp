#include "platform/render/RendererPrograms.h"

#include <epoxy/gl.h>

#include "platform/base/Log.h"
#include "platform/render/GLResources.h"
#include "platform/render/Shaders.h"

namespace RendererPrograms {

bool BuildWorld(MeshProgram& mesh, MeshProgram& plain, SkyProgram& sky) {
    mesh.id = GLResources::BuildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    plain.id = GLResources::BuildProgram("plain mesh", shaders::kMeshVertex, shaders::kMeshFragmentUntextured);
    sky.id = GLResources::BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!mesh.id || !plain.id || !sky.id) {
        Log::Error("the renderer's shaders did not build; the world will only be cleared");
        return false;
    }
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    for (MeshProgram* program : {&mesh, &plain}) {
        MeshProgram& m = *program;
        m.model = u(m.id, "u_model");
        m.normalMatrix = u(m.id, "u_normalMatrix");
        m.viewProjection = u(m.id, "u_viewProjection");
        m.color = u(m.id, "u_color");
        m.texture = u(m.id, "u_texture");  // -1 in the plain program: setting it does nothing
        m.lit = u(m.id, "u_lit");
        m.toLight = u(m.id, "u_toLight");
        m.lightColor = u(m.id, "u_lightColor");
        m.ambient = u(m.id, "u_ambient");
        m.skyLight = u(m.id, "u_skyLight");
        m.groundLight = u(m.id, "u_groundLight");
        m.eye = u(m.id, "u_eye");
        m.fog = u(m.id, "u_fog");
        m.fogColor = u(m.id, "u_fogColor");
        m.screenUv = u(m.id, "u_screenUv");
    }
    sky.inverseViewProjection = u(sky.id, "u_inverseViewProjection");
    sky.top = u(sky.id, "u_top");
    sky.horizon = u(sky.id, "u_horizon");
    sky.bottom = u(sky.id, "u_bottom");
    return true;
}

bool BuildUi(SpriteProgram& sprite) {
    sprite.id = GLResources::BuildProgram("sprite", shaders::kColoredVertex, shaders::kSpriteFragment);
    if (!sprite.id) {
        Log::Error("the renderer's UI shader did not build; the UI will not be drawn");
        return false;
    }
    sprite.viewProjection = glGetUniformLocation(sprite.id, "u_viewProjection");
    sprite.texture = glGetUniformLocation(sprite.id, "u_texture");
    return true;
}

}  // namespace RendererPrograms
