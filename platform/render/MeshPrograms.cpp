/*
 * Builds the mesh and sky shader programs, looks up their uniform locations and fills the uniforms
 * that belong to a whole view. Build comes first; SetView or Draw then makes the program current
 * and uploads its values. SetView leaves the model matrix, normal matrix, colour, lit, fog and
 * screen uv uniforms to the code that draws.
 */
#include "platform/render/MeshPrograms.h"

#include <epoxy/gl.h>

#include "platform/render/GLResources.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/scene/Transform.h"

namespace {

// Sends only red, green and blue; alpha is dropped. It writes to whichever program is current.
void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

MeshProgram MeshProgram::Build(const char* name, const char* fragment) {
    MeshProgram m;
    m.id = GLResources::BuildProgram(name, shaders::kMeshVertex, fragment);
    // A failed build returns with id 0 and every location still -1.
    if (!m.id) return m;
    // GL gives -1 for a name the linked program does not use, and ignores uniform calls on -1, so
    // programs with different fragment shaders can share this one list.
    auto u = [&m](const char* n) { return glGetUniformLocation(m.id, n); };
    m.model = u("u_model");
    m.normalMatrix = u("u_normalMatrix");
    m.viewProjection = u("u_viewProjection");
    m.color = u("u_color");
    m.texture = u("u_texture");  // -1 in the plain program: setting it does nothing
    m.lit = u("u_lit");
    m.toLight = u("u_toLight");
    m.lightColor = u("u_lightColor");
    m.ambient = u("u_ambient");
    m.skyLight = u("u_skyLight");
    m.groundLight = u("u_groundLight");
    m.eye = u("u_eye");
    m.fog = u("u_fog");
    m.fogColor = u("u_fogColor");
    m.screenUv = u("u_screenUv");
    return m;
}

void MeshProgram::SetView(const Mat4& viewProjection, const Vec3& eye, const Light* light,
                          const RenderSettings& settings) const {
    static const Light defaults;
    const Light& sun = light ? *light : defaults;
    // The shaders get the direction towards the light, the reverse of the way it faces. Without a
    // light, a fixed direction and a default Light's colours stand in.
    const Vec3 toLight = light ? -glm::normalize(light->transform().forward()) : glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
    // Must come before the uniform calls, which act on the current program.
    glUseProgram(id);
    // Passed untransposed because glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(this->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    // The sampler reads texture unit 0, so a draw's texture has to be bound there.
    glUniform1i(texture, 0);
    glUniform3f(this->toLight, toLight.x, toLight.y, toLight.z);
    SetColor3(lightColor, sun.color * sun.intensity);
    SetColor3(ambient, sun.ambient);
    SetColor3(skyLight, sun.skyColor);
    SetColor3(groundLight, sun.groundColor);
    glUniform3f(this->eye, eye.x, eye.y, eye.z);
    SetColor3(fogColor, settings.fogColor);
}

SkyProgram SkyProgram::Build() {
    SkyProgram s;
    s.id = GLResources::BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!s.id) return s;
    s.inverseViewProjection = glGetUniformLocation(s.id, "u_inverseViewProjection");
    s.top = glGetUniformLocation(s.id, "u_top");
    s.horizon = glGetUniformLocation(s.id, "u_horizon");
    s.bottom = glGetUniformLocation(s.id, "u_bottom");
    return s;
}

void SkyProgram::Draw(const Mat4& viewProjection, const Color& topColor, const Color& horizonColor,
                      const Color& bottomColor, uint32_t emptyVao) const {
    // The inverse leads from clip space back to the world, from which the view's rays follow.
    const Mat4 inverse = glm::inverse(viewProjection);
    glUseProgram(id);
    glUniformMatrix4fv(inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
    SetColor3(top, topColor);
    SetColor3(horizon, horizonColor);
    SetColor3(bottom, bottomColor);
    // Culling is left off afterwards, and this program stays current; a caller that needs culling
    // must turn it on again.
    glDisable(GL_CULL_FACE);
    // No vertex buffer is set up here, but a core profile still needs a vertex array bound to
    // draw.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}
