#include "platform/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/scene/ActiveList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GLResources.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Overlay.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RendererPrograms.h"
#include "platform/render/SceneCuller.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/StencilInset.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureViewPlan.h"
#include "platform/render/UiPictureCache.h"
#include "platform/render/WorldPass.h"

struct GLRenderer::State {
    GLResources resources;
    MeshProgram mesh;      // textured materials (and the blob shadows)
    MeshProgram plain;     // materials without a texture: no texture fetch
    const MeshProgram* current = nullptr;  // the mesh program in use, while drawing meshes
    SkyProgram sky;
    SpriteProgram sprite;
    SceneCuller culler;
    SpriteBatch batch;
    RenderStats stats;
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    // The lower-resolution picture that is scaled up to the window.
    // The stencil shares the depth's four bytes a pixel: a portal's view is drawn in place through it.
    OffscreenTarget scaled{true};
    std::shared_ptr<Texture> blobTexture = BlobShadow::MakePicture();
    std::vector<std::unique_ptr<WorldPass>> worldPasses = WorldPass::MakeAll();
    MeshHandle blobMesh = Primitives::Plane(2.0f, 2.0f);
    // The programs are built when a frame first needs them: a first frame that only
    // clears (behind a loading screen) waits for none of them.
    bool worldTried = false, worldOk = false, spriteTried = false, spriteOk = false;
    bool passOnlyCleared = false;  // the last camera pass cleared to a colour and drew nothing
    UiPictureCache uiPictures;
    /// Depth bits of the window's own buffer, when a render texture's view may be drawn
    /// there and copied to its texture (0: each target keeps a depth buffer of its own).
    int windowDepthBits = 0;
    uint64_t frames = 0;
    Engine* engine = nullptr;
    // Per pass: fog of the current settings, and the material last bound.
    bool fogOn = false;
    float fogStart = 0.0f, fogEnd = 1.0f;
    Vec2 viewportSize{1.0f};
    const Material* boundMaterial = nullptr;
    bool boundAny = false;
    // Lists kept from frame to frame, so that a frame allocates nothing once warm.
    std::vector<DrawItem> mainItems, passItems, opaque, transparent;
    std::vector<BlobShadow*> shadows;
    std::vector<const Texture*> shownTextures;
    std::vector<const Material*> shownMaterials;
    std::vector<Camera*> textureCameras;
    /// Stencil bits of the window's buffers: with them, a portal's view is drawn in place in the main view.
    int windowStencilBits = 0;
    /// A texture camera's view drawn in place this frame, and the main view's surfaces that show it.
    struct Inset {
        const Camera* camera = nullptr;
        const RenderTexture* target = nullptr;
        const Material* surface = nullptr;
        TextureViewPlan plan;
        std::vector<DrawItem> surfaces;
    };
    std::vector<Inset> insets;  // the first `insetCount` are this frame's (kept to reuse their lists)
    size_t insetCount = 0;
    std::vector<DrawItem> insetItems, insetOpaque, insetTransparent;

    void DrawPass(const Camera& camera, GLuint framebuffer, int width, int height, const Texture* exclude,
                  std::vector<DrawItem>* precomputed, const TextureViewPlan* plan = nullptr);
    void DrawInset(Inset& inset, int mark, const Camera& mainCamera, const Mat4& mainViewProjection, int width,
                   int height, const RenderSettings& settings);
    void DrawWorldPasses(const Camera& camera, const Mat4& viewProjection);
    void SetViewUniforms(const Camera& camera, const Mat4& viewProjection, const RenderSettings& settings);
    /// `bare`: the material's colour, lighting and fog without its texture (a portal's surface in place).
    void DrawItems(const std::vector<DrawItem>& items, bool transparent, bool bare = false);
    void DrawShadows(const Camera& camera, float aspect, const RenderSettings& settings);
    void DrawSky(const Mat4& viewProjection, const RenderSettings& settings);
    /// `plainClear`: the 3D part of the frame only cleared the window to that colour.
    void DrawUi(int width, int height, const Color* plainClear);
    void BindMaterial(const Material* material, bool bare = false);
    void UseMeshProgram(const MeshProgram& program);
    bool PrepareScaledTarget(int width, int height);
    bool MeshPrograms();
    bool UiProgram();
};

bool GLRenderer::State::MeshPrograms() {
    if (!worldTried) worldOk = RendererPrograms::BuildWorld(mesh, plain, sky);
    worldTried = true;
    return worldOk;
}

bool GLRenderer::State::UiProgram() {
    if (!spriteTried) spriteOk = RendererPrograms::BuildUi(sprite);
    spriteTried = true;
    return spriteOk;
}

GLRenderer::GLRenderer(Engine& engine) : state_(std::make_unique<State>()), engine_(engine) {
    State& s = *state_;
    s.engine = &engine;
    s.windowDepthBits = GLResources::WindowDepthBitsForViews();
    s.windowStencilBits = StencilInset::WindowStencilBits();
    Log::Info(s.windowStencilBits > 0 ? "portal views: drawn in place through the window's stencil"
                                      : "portal views: drawn into their texture (the window has no stencil)");
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    glGenBuffers(1, &s.spriteIbo);
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.spriteIbo);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    engine_.AddSystem(*this);
}

GLRenderer::~GLRenderer() {
    engine_.RemoveSystem(*this);
    State& s = *state_;
    s.scaled.Release();
    s.worldPasses.clear();
    glDeleteVertexArrays(1, &s.spriteVao);
    glDeleteBuffers(1, &s.spriteVbo);
    glDeleteBuffers(1, &s.spriteIbo);
    for (GLuint p : {s.mesh.id, s.plain.id, s.sky.id, s.sprite.id}) {
        if (p) glDeleteProgram(p);
    }
    s.blobTexture.reset();
}

bool GLRenderer::ok() const {
    const State& s = *state_;
    return !(s.worldTried && !s.worldOk) && !(s.spriteTried && !s.spriteOk);
}
const RenderStats& GLRenderer::lastFrameStats() const { return state_->stats; }
void GLRenderer::Finish() { glFinish(); }

bool GLRenderer::State::PrepareScaledTarget(int width, int height) {
    if (scaled.Prepare(width, height)) return true;
    Log::Error("cannot draw at the lower resolution " + std::to_string(width) + "x" + std::to_string(height) +
               "; drawing at full resolution");
    return false;
}

void GLRenderer::Render() {
    State& s = *state_;
    s.stats = {};
    const int windowW = Screen::windowWidth(), windowH = Screen::windowHeight();
    int width = Screen::width(), height = Screen::height();
    GLuint mainTarget = 0;
    if (Screen::isScaled() && s.PrepareScaledTarget(width, height)) {
        mainTarget = s.scaled.framebuffer();
    } else {
        width = windowW;
        height = windowH;
        s.scaled.Release();
    }
    if (++s.frames % 600 == 0) s.resources.CollectGarbage();
    s.resources.BeginFrame();

    s.culler.Gather(engine_.scene());
    Camera* mainCamera = Camera::main();
    const RenderSettings& settings = RenderSettings::Current();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));

    // What the main camera shows decides which render-texture views are worth drawing.
    std::vector<DrawItem>& mainItems = s.mainItems;
    std::vector<const Texture*>& shownTextures = s.shownTextures;
    std::vector<const Material*>& shownMaterials = s.shownMaterials;
    mainItems.clear();
    shownTextures.clear();
    shownMaterials.clear();
    Mat4 mainViewProjection(1.0f);
    if (mainCamera) {
        mainViewProjection = mainCamera->ProjectionMatrix(aspect) * mainCamera->ViewMatrix();
        s.culler.CullInto(mainItems, *mainCamera, aspect, settings);
        s.stats.culled = static_cast<int>(s.culler.gatheredCount() - mainItems.size());
        s.culler.MarkSeen(mainItems);
        for (const DrawItem& item : mainItems) {
            if (item.renderer->material && item.renderer->material->mainTexture) {
                shownTextures.push_back(item.renderer->material->mainTexture.get());
                shownMaterials.push_back(item.renderer->material.get());
            }
        }
    }
    std::vector<Camera*>& textureCameras = s.textureCameras;
    textureCameras.clear();
    s.insetCount = 0;
    for (Camera* cam : ActiveList<Camera>::All()) {
        if (cam != mainCamera && cam->targetTexture && cam->isActiveAndEnabled()) textureCameras.push_back(cam);
    }
    std::sort(textureCameras.begin(), textureCameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return HierarchyBefore(a->gameObject(), b->gameObject());
    });
    for (Camera* cam : textureCameras) {
        RenderTexture& target = *cam->targetTexture;
        const Material* surface = cam->surfaceMaterial.get();
        const bool shown = surface ? std::find(shownMaterials.begin(), shownMaterials.end(), surface) != shownMaterials.end()
                                   : std::find(shownTextures.begin(), shownTextures.end(), &target) != shownTextures.end();
        if (!cam->drawUnseen && !shown) {
            ++s.stats.skippedPasses;
            continue;
        }
        // A portal's view costs only the pixels its surface covers on screen.
        const TextureViewPlan plan = TextureViewPlan::Make(target, mainItems, mainViewProjection, width, height,
                                                           s.culler, cam->drawUnseen || !mainCamera, surface);
        // Drawn in place, in the main view's own pass, where the main view's buffers have a
        // stencil (the lower-resolution picture always has one).
        if (plan.inPlace && (mainTarget != 0 || s.windowStencilBits > 0) && s.insetCount < 255) {
            if (s.insetCount == s.insets.size()) s.insets.emplace_back();
            State::Inset& inset = s.insets[s.insetCount++];
            inset.camera = cam;
            inset.target = &target;
            inset.surface = surface;
            inset.plan = plan;
            inset.surfaces.clear();
            if (!plan.draw) ++s.stats.skippedPasses;
            continue;
        }
        if (!plan.draw) {
            ++s.stats.skippedPasses;
            continue;
        }
        // Drawn in the window (whose picture the main view clears next) and copied over:
        // only an opaque view, with the window's depth at least as fine as its own.
        const bool mainClears = mainTarget != 0 || !mainCamera || mainCamera->clear != CameraClear::DepthOnly;
        const bool seeThrough = cam->clear == CameraClear::SolidColor && cam->clearColor.a < 1.0f;
        const bool inWindow = mainClears && !seeThrough && target.depthBits() <= s.windowDepthBits &&
                              target.width() <= windowW && target.height() <= windowH;
        if (!s.resources.PrepareTarget(target, !inWindow)) continue;
        target.viewScale = plan.scale;
        s.DrawPass(*cam, inWindow ? 0 : target.gpuFramebuffer, target.width(), target.height(), &target, nullptr, &plan);
        if (inWindow) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glBindTexture(GL_TEXTURE_2D, target.gpuHandle);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, plan.x, plan.y, plan.x, plan.y, plan.width, plan.height);
        }
    }

    if (mainCamera) {
        s.DrawPass(*mainCamera, mainTarget, width, height, nullptr, &mainItems);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, mainTarget);
        glViewport(0, 0, width, height);
        glClearColor(settings.skyHorizon.r, settings.skyHorizon.g, settings.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (mainTarget) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mainTarget);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, windowW, windowH);
    }
    // The UI goes on after the scaling, at the window's own resolution: text stays sharp.
    const bool plainClear = !mainTarget && s.stats.cameraPasses == (mainCamera ? 1 : 0) && (!mainCamera || s.passOnlyCleared);
    const Color cleared = mainCamera ? mainCamera->clearColor : settings.skyHorizon;
    const Color clearColor(cleared.r, cleared.g, cleared.b, 1.0f);
    s.DrawUi(windowW, windowH, plainClear ? &clearColor : nullptr);
    glBindVertexArray(0);
}

void GLRenderer::State::DrawPass(const Camera& camera, GLuint framebuffer, int width, int height,
                                 const Texture* exclude, std::vector<DrawItem>* precomputed,
                                 const TextureViewPlan* plan) {
    ++stats.cameraPasses;
    const RenderSettings& settings = RenderSettings::Current();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Mat4 part = plan ? plan->ClipToPart() : Mat4(1.0f);
    if (!precomputed) culler.CullInto(passItems, camera, aspect, settings, exclude, plan ? &part : nullptr);
    std::vector<DrawItem>& items = precomputed ? *precomputed : passItems;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    int viewportW = width, viewportH = height;
    if (plan) {
        // The same view at the plan's scale, cut to the part that is seen.
        viewportW = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * plan->scale)));
        viewportH = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * plan->scale)));
        glEnable(GL_SCISSOR_TEST);
        glScissor(plan->x, plan->y, plan->width, plan->height);
    }
    glViewport(0, 0, viewportW, viewportH);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const Color clear = camera.clear == CameraClear::SolidColor ? camera.clearColor : settings.skyHorizon;
    // A texture camera clearing to a see-through colour keeps it: a screen may draw
    // its picture over other widgets.
    glClearColor(clear.r, clear.g, clear.b, exclude && camera.clear == CameraClear::SolidColor ? clear.a : 1.0f);
    // The stencil is cleared with the depth it shares its pixels with (one clear of both is the cheap one).
    const bool stencil = framebuffer == 0 ? windowStencilBits > 0 : framebuffer == scaled.framebuffer();
    glStencilMask(0xff);
    glClearStencil(0);
    glClear((camera.clear == CameraClear::DepthOnly ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT |
            (stencil ? GL_STENCIL_BUFFER_BIT : 0));
    // A camera that shows no layer and no sky (one a screen hides) only clears.
    passOnlyCleared = camera.clear == CameraClear::SolidColor;
    if ((camera.cullingMask == 0 && camera.clear != CameraClear::Sky) || !MeshPrograms()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    passOnlyCleared = false;

    const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    SetViewUniforms(camera, viewProjection, settings);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our view is left-handed: outward faces turn clockwise on screen

    SceneCuller::SortForDrawing(items, opaque, transparent);
    fogOn = settings.fog;
    viewportSize = Vec2(static_cast<float>(viewportW), static_cast<float>(viewportH));
    fogStart = settings.fogStart;
    fogEnd = settings.fogEnd;
    // The main view's surfaces of the views drawn in place leave the opaque list: each is
    // drawn with its view, after the rest of the main view's opaque surfaces are in the depth.
    const bool withInsets = precomputed && insetCount > 0;
    if (withInsets) {
        std::erase_if(opaque, [this](const DrawItem& item) {
            for (size_t k = 0; k < insetCount; ++k) {
                Inset& inset = insets[k];
                if (!TextureViewPlan::Shows(item.renderer->material.get(), *inset.target, inset.surface)) continue;
                inset.surfaces.push_back(item);
                return true;
            }
            return false;
        });
    }
    DrawItems(opaque, false);
    if (withInsets) {
        for (size_t k = 0; k < insetCount; ++k)
            DrawInset(insets[k], static_cast<int>(k) + 1, camera, viewProjection, width, height, settings);
    }
    // The sky goes behind everything drawn so far: the depth test leaves only the
    // pixels that no surface covers, so a screen full of track costs no sky fill.
    if (camera.clear == CameraClear::Sky) DrawSky(viewProjection, settings);
    DrawShadows(camera, aspect, settings);
    DrawItems(transparent, true);
    DrawWorldPasses(camera, viewProjection);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::State::DrawInset(Inset& inset, int mark, const Camera& mainCamera, const Mat4& mainViewProjection,
                                  int width, int height, const RenderSettings& settings) {
    const Camera& camera = *inset.camera;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // Where the surfaces are seen: their pixels get the view's mark.
    StencilInset::BeginMask(mark);
    DrawItems(inset.surfaces, false, true);
    // The view's picture starts there as its own would: its sky or colour, at the far depth.
    const Vec4& clip = inset.plan.clip;
    const int x0 = static_cast<int>(std::floor((clip.x * 0.5f + 0.5f) * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::floor((clip.y * 0.5f + 0.5f) * static_cast<float>(height)));
    const int x1 = static_cast<int>(std::ceil((clip.z * 0.5f + 0.5f) * static_cast<float>(width)));
    const int y1 = static_cast<int>(std::ceil((clip.w * 0.5f + 0.5f) * static_cast<float>(height)));
    StencilInset::BeginBackdrop(mark, x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
    const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    if (camera.clear == CameraClear::DepthOnly) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    const Color& c = camera.clearColor;
    const bool flat = camera.clear != CameraClear::Sky;
    sky.Draw(viewProjection, flat ? c : settings.skyTop, flat ? c : settings.skyHorizon, flat ? c : settings.skyBottom,
             resources.emptyVao());
    ++stats.drawCalls;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (inset.plan.draw) {
        ++stats.cameraPasses;
        StencilInset::BeginView();
        const Mat4 part = inset.plan.ClipToPart();
        culler.CullInto(insetItems, camera, aspect, settings, inset.target, &part);
        SetViewUniforms(camera, viewProjection, settings);
        SceneCuller::SortForDrawing(insetItems, insetOpaque, insetTransparent);
        DrawItems(insetOpaque, false);
        DrawShadows(camera, aspect, settings);
        DrawItems(insetTransparent, true);
        DrawWorldPasses(camera, viewProjection);
        SetViewUniforms(mainCamera, mainViewProjection, settings);
    }
    // The surfaces' depth back where they were seen; a tinted surface tints the view.
    bool tint = false;
    for (const DrawItem& item : inset.surfaces) {
        const Material* m = item.renderer->material.get();
        tint = tint || !m || m->mode == ShadingMode::Lit || (m->fog && settings.fog) ||
               glm::any(glm::lessThan(Vec3(m->color.r, m->color.g, m->color.b), Vec3(1.0f)));
    }
    StencilInset::BeginRestore(tint);
    DrawItems(inset.surfaces, false, true);
    StencilInset::End();
}

void GLRenderer::State::DrawWorldPasses(const Camera& camera, const Mat4& viewProjection) {
    if (worldPasses.empty()) return;
    const Mat4 toWorld = camera.transform().localToWorldMatrix();
    const WorldPassView view{viewProjection, camera.transform().position(), glm::normalize(Vec3(toWorld[0])),
                             glm::normalize(Vec3(toWorld[1])), glm::normalize(Vec3(toWorld[2])), camera.cullingMask,
                             fogOn, fogStart, fogEnd};
    for (const auto& pass : worldPasses) pass->Draw(view, resources);
    boundAny = false;
    current = nullptr;
}

void GLRenderer::State::SetViewUniforms(const Camera& camera, const Mat4& viewProjection,
                                        const RenderSettings& settings) {
    const Light* light = nullptr;
    for (const Light* l : ActiveList<Light>::All()) {
        if (l->isActiveAndEnabled() && (!light || HierarchyBefore(l->gameObject(), light->gameObject()))) light = l;
    }
    const Vec3 eye = camera.transform().position();
    mesh.SetView(viewProjection, eye, light, settings);
    plain.SetView(viewProjection, eye, light, settings);
    current = &plain;
    boundAny = false;
}

void GLRenderer::State::BindMaterial(const Material* material, bool bare) {
    if (boundAny && material == boundMaterial) return;
    boundAny = true;
    boundMaterial = material;
    static const Material fallback = [] {
        Material m;
        m.color = Color(0.7f, 0.7f, 0.7f, 1.0f);
        return m;
    }();
    const Material& m = material ? *material : fallback;
    UseMeshProgram(m.mainTexture && !bare ? mesh : plain);
    const MeshProgram& p = *current;
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1i(p.lit, m.mode == ShadingMode::Lit ? 1 : 0);
    glUniform3f(p.fog, fogStart, 1.0f / std::max(fogEnd - fogStart, 0.001f), fogOn && m.fog ? 1.0f : 0.0f);
    const float uvScale = m.mainTexture && m.mainTexture->isRenderTarget()
                              ? static_cast<const RenderTexture*>(m.mainTexture.get())->viewScale
                              : 1.0f;
    glUniform3f(p.screenUv, uvScale / viewportSize.x, uvScale / viewportSize.y, m.screenSpaceTexture ? 1.0f : 0.0f);
    if (m.mainTexture && !bare) resources.BindTexture(m.mainTexture.get());
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
}

void GLRenderer::State::UseMeshProgram(const MeshProgram& program) {
    if (current == &program) return;
    glUseProgram(program.id);
    current = &program;
}

void GLRenderer::State::DrawItems(const std::vector<DrawItem>& items, bool transparent, bool bare) {
    if (items.empty()) return;
    current = nullptr;  // another pass may have bound its own program
    boundAny = false;
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    for (const DrawItem& item : items) {
        const GLResources::Mesh* gpu = resources.MeshFor(item.renderer->MeshAt(item.distance));
        if (!gpu) continue;
        BindMaterial(item.renderer->material.get(), bare);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(current->model, 1, GL_FALSE, &item.model[0][0]);
        glUniformMatrix3fv(current->normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr);
        ++stats.drawCalls;
        stats.triangles += gpu->indexCount / 3;
    }
    glBindVertexArray(0);
    if (bare) boundAny = false;  // the same material drawn with its texture must bind it
}

void GLRenderer::State::DrawShadows(const Camera& camera, float aspect, const RenderSettings& settings) {
    culler.CullShadows(shadows, camera, aspect, settings);
    if (shadows.empty()) return;
    const GLResources::Mesh* gpu = resources.MeshFor(blobMesh);
    if (!gpu) return;
    glUseProgram(mesh.id);
    current = &mesh;
    boundAny = false;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    glDisable(GL_CULL_FACE);
    glUniform1i(mesh.lit, 0);
    glUniform3f(mesh.screenUv, 1.0f, 1.0f, 0.0f);
    glUniform3f(mesh.fog, fogStart, 1.0f / std::max(fogEnd - fogStart, 0.001f), fogOn ? 1.0f : 0.0f);
    resources.BindTexture(blobTexture.get());
    glBindVertexArray(gpu->vao);
    for (BlobShadow* shadow : shadows) {
        // The plane spans -1..1: scale it to the ellipse and drop it along the object's up.
        const Transform& t = shadow->transform();
        const Mat4 model = math::TRS(t.position() - t.up() * shadow->drop, t.rotation(),
                                     Vec3(shadow->halfSize.x, 1.0f, shadow->halfSize.y));
        const glm::mat3 normalMatrix(1.0f);
        glUniform4f(mesh.color, 0.0f, 0.0f, 0.0f, std::clamp(shadow->opacity, 0.0f, 1.0f));
        glUniformMatrix4fv(mesh.model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr);
        ++stats.drawCalls;
        stats.triangles += gpu->indexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GLRenderer::State::DrawSky(const Mat4& viewProjection, const RenderSettings& settings) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky.Draw(viewProjection, settings.skyTop, settings.skyHorizon, settings.skyBottom, resources.emptyVao());
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    boundAny = false;  // the mesh program must be bound again
    current = nullptr;
}

void GLRenderer::State::DrawUi(int width, int height, const Color* plainClear) {
    batch.Begin(width, height);
    Overlays::DrawAll(batch);
    stats.uiQuads = static_cast<int>(batch.quadCount());
    if (!plainClear) uiPictures.Drop();
    if (batch.empty() || !UiProgram()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Premultiplied-free alpha for colour, but keep the target's alpha opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(sprite.id);
    // Target pixels, origin at the bottom left, to the screen.
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, &pixels[0][0]);
    glUniform1i(sprite.texture, 0);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(SpriteVertex)),
                 batch.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices().size() * sizeof(uint32_t)),
                 batch.indices().data(), GL_STREAM_DRAW);
    auto drawCalls = [this](size_t first, size_t count) {
        for (size_t i = first; i < first + count; ++i) {
            const SpriteBatch::DrawCall& call = batch.drawCalls()[i];
            if (call.indexCount == 0) continue;
            resources.BindTexture(call.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(call.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
    };
    // Over a plain clear, the layers that did not change come back as one kept picture.
    const size_t onScreen = plainClear ? uiPictures.Restore(batch, *plainClear, width, height, drawCalls) : 0;
    glViewport(0, 0, width, height);
    drawCalls(onScreen, batch.drawCalls().size() - onScreen);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}
