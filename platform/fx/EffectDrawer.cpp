/*
 * Draws particles and trails as blended, textured quads, in a world pass that registers itself
 * during static initialisation. For each view, Draw has the builder lay out the quads and passes
 * its vertices and batches to DrawQuads, which uploads and draws them. The GL objects are made
 * late, by Prepare, either on the first quads to show or by a warm-up after a number of passes.
 * Prepare has to run before DrawQuads, and `prepared_` keeps it to a single run.
 */
#include "platform/fx/EffectDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fx/EffectSystem.h"
#include "platform/render/GLResources.h"
#include "platform/render/Shaders.h"
#include "platform/render/Texture.h"

namespace {

// The default look: a soft round dot, white.
std::shared_ptr<Texture> MakeDot() {
    constexpr int kSize = 32;
    // Everything starts at 255, so only the alpha byte needs writing below.
    std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Held to 1 because the square below would rise again past the rim and make the
            // corners visible. Half-way out, d = 0.5 gives alpha 0.25, stored as 63.
            const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            const float a = (1.0f - d) * (1.0f - d);
            pixels[static_cast<size_t>(y * kSize + x) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
        }
    }
    auto t = std::make_shared<Texture>(kSize, kSize, std::move(pixels));
    t->name = "effect dot";
    return t;
}

[[maybe_unused]] const bool registered = WorldPass::Register([]() -> std::unique_ptr<WorldPass> {
    return std::make_unique<EffectDrawer>();
});

}  // namespace

EffectDrawer::EffectDrawer() = default;

EffectDrawer::~EffectDrawer() {
    // Without Prepare there is nothing to delete, and no GL call is made. After it, the program
    // may still be 0 if its build failed, while the buffers exist.
    if (!prepared_) return;
    if (program_) glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void EffectDrawer::Prepare() {
    // Set even if the program then fails to build, so the build is not tried again on every pass;
    // Draw gives up on the missing program instead.
    prepared_ = true;
    program_ = GLResources::BuildProgram("effects", shaders::kColoredVertex, shaders::kEffectFragment);
    if (program_) {
        viewProjection_ = glGetUniformLocation(program_, "u_viewProjection");
        texture_ = glGetUniformLocation(program_, "u_texture");
    }
    dot_ = MakeDot();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the vertex array, so it must be made while `vao_` is
    // bound. The attribute pointers below likewise record the buffer bound to GL_ARRAY_BUFFER at
    // the time of the call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: the bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
}

// Grows the shared index buffer, whose pattern is the same for any quads. Call it with `vao_`
// bound, since it binds the index buffer. Sizes double from 1024: with room for 1024, a request
// for 3000 makes 4096.
void EffectDrawer::ReserveQuads(size_t quads) {
    if (quads <= indexQuads_) return;
    size_t size = std::max<size_t>(indexQuads_ * 2, 1024);
    while (size < quads) size *= 2;
    std::vector<uint32_t> indices(size * 6);
    for (size_t q = 0; q < size; ++q) {
        const auto v = static_cast<uint32_t>(q * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6 and
        // 4, 6, 7.
        const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy_n(quad, 6, indices.begin() + static_cast<long>(q) * 6);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = size;
}

void EffectDrawer::Draw(const WorldPassView& view, GLResources& resources) {
    // Passes are counted only until Prepare has run. This comes before the early returns, so the
    // warm-up happens even when there are no effects.
    if (!prepared_ && ++passesSeen_ >= kWarmUpAfterPasses) WarmUp(view, resources);
    EffectSystem* effects = EffectSystem::Existing();
    if (!effects || (effects->liveSystems().empty() && effects->trails().empty())) return;
    const EffectView layout{view.eye,       view.right, view.up,  view.forward, view.viewProjection,
                            view.cullingMask, view.fog,   view.fogStart, view.fogEnd};
    builder_.Build(*effects, layout);
    if (builder_.quadCount() == 0) return;
    if (!prepared_) Prepare();
    if (!program_) return;
    // The drawer's own record of the frame (the builder needs no GL and knows nothing of frames).
    effects->NoteDrawn(static_cast<int>(builder_.quadCount()), static_cast<int>(builder_.batches().size()),
                       builder_.screens(), builder_.screensWanted());
    DrawQuads(view, resources, builder_.vertices(), builder_.batches());
}

void EffectDrawer::WarmUp(const WorldPassView& view, GLResources& resources) {
    Prepare();
    if (!program_) return;
    // One quad of nothing just before the eye: blended, it leaves every pixel as it was.
    const Vec3 at = view.eye + view.forward;
    // Half the sides of the quad. Its colours are 0, which under this blend adds nothing and keeps
    // all of what is behind.
    const Vec3 r = view.right * 0.005f, u = view.up * 0.005f;
    const std::vector<EffectVertex> quad = {
        {at - r - u, Vec2(0.0f, 0.0f), 0u}, {at + r - u, Vec2(1.0f, 0.0f), 0u},
        {at + r + u, Vec2(1.0f, 1.0f), 0u}, {at - r + u, Vec2(0.0f, 1.0f), 0u}};
    DrawQuads(view, resources, quad, {EffectBatch{nullptr, 0, 1}});
}

void EffectDrawer::DrawQuads(const WorldPassView& view, GLResources& resources,
                             const std::vector<EffectVertex>& vertices, const std::vector<EffectBatch>& batches) {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform1i(texture_, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Quads are tested against the scene's depth but write none, so they do not cut holes in one
    // another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The colour is already multiplied by alpha, so it is added as it is; alpha 0 gives a purely
    // additive quad. The second pair leaves the target's own alpha unchanged.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

    glBindVertexArray(vao_);
    ReserveQuads(vertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    for (const EffectBatch& batch : batches) {
        resources.BindTexture(batch.texture ? batch.texture : dot_.get());
        // The offset is in bytes: a batch starting at quad 10 begins at index 60, byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    // Blending and depth writes are put back for whatever draws next; the depth test and culling
    // stay as set above.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}
