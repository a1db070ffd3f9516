#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "platform/host/DesktopHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/data/MeshCodec.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLResources.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/TempStore.h"

// Mesa leaves a few hundred bytes that LeakSanitizer reports and no suppression matches.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

/// A small offscreen window with the renderer; a scene of one camera looking along +z.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchOptions options;
        options.width = 96;
        options.height = 64;
        host = std::make_unique<DesktopHost>(engine, options);
        if (!host->Open() || !host->renderer()) GTEST_SKIP() << "no GL context here (needs SDL_VIDEODRIVER=offscreen)";
        camera = &Camera::CreateMain(Color(0, 0, 0, 1));
        GameObject::Create("Settings").AddComponent<RenderSettings>().fog = false;
    }
    void TearDown() override {
        Screen::SetResolution(Screen::windowWidth(), Screen::windowHeight());
    }

    /// A flat unlit quad facing the camera, filling its view at distance 5.
    MeshRenderer& Wall(const Color& color, float z = 5.0f) {
        GameObject& go = GameObject::Create("Wall");
        go.transform().SetPosition({0, 0, z});
        return go.AddComponent<MeshRenderer>(Primitives::Quad(40, 40), Material::Make(color, ShadingMode::Unlit));
    }
    void Frame() { engine.Tick(1.0 / 60.0); }
    /// The window's pixel at x, y from the lower-left, as 0..255.
    glm::ivec3 Pixel(int x, int y) {
        unsigned char p[4] = {};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    const RenderStats& Stats() { return host->renderer()->lastFrameStats(); }

    Engine engine;
    std::unique_ptr<DesktopHost> host;
    Camera* camera = nullptr;
};

TEST_F(RendererTest, DrawsAndSwapsMaterialsAtRunTime) {
    MeshRenderer& wall = Wall(Color(1, 0, 0, 1));
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(255, 0, 0));
    wall.material = Material::Make(Color(0, 0, 1, 1), ShadingMode::Unlit);
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 0, 255));
    wall.transform().SetPosition({0, 0, -50});  // wholly behind the camera
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 0, 0));
    EXPECT_EQ(Stats().culled, 1);
    EXPECT_FALSE(wall.wasVisible);
}

TEST_F(RendererTest, TextureViewIsDrawnOnlyWhileItsSurfaceIsOnScreen) {
    auto view = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
    GameObject& viewCamera = GameObject::Create("View camera");
    viewCamera.transform().SetPosition({1000, 0, 0});
    auto& cam = viewCamera.AddComponent<Camera>();
    cam.clear = CameraClear::SolidColor;
    cam.clearColor = Color(0, 1, 0, 1);
    cam.targetTexture = view;
    auto material = Material::Make(Color(1.0f), ShadingMode::Unlit);
    material->mainTexture = view;
    GameObject& surface = GameObject::Create("Surface");
    surface.transform().SetPosition({0, 0, 5});
    surface.AddComponent<MeshRenderer>(Primitives::Quad(40, 40), material);

    Frame();
    EXPECT_EQ(Stats().cameraPasses, 2);
    EXPECT_EQ(Stats().skippedPasses, 0);
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 255, 0)) << "the surface shows what its camera sees";

    surface.transform().SetPosition({0, 0, -50});
    Frame();
    EXPECT_EQ(Stats().cameraPasses, 1);
    EXPECT_EQ(Stats().skippedPasses, 1);

    // The view is freed and made again on demand (a stage reload releases it).
    surface.transform().SetPosition({0, 0, 5});
    view->Release();
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 255, 0));
}

TEST_F(RendererTest, LowerResolutionStillFillsTheWindow) {
    Wall(Color(1, 0, 0, 1));
    GameObject& marker = GameObject::Create("Marker");
    marker.transform().SetPosition({0, 0, 4});
    marker.AddComponent<MeshRenderer>(Primitives::Quad(0.5f, 0.5f), Material::Make(Color(1, 1, 1, 1), ShadingMode::Unlit));
    Screen::SetResolution(48, 32);
    ASSERT_TRUE(Screen::isScaled());
    Frame();
    // Every corner of the window is covered by the scaled-up picture, and the centre marker
    // is still in the centre.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{95, 0}, std::pair{0, 63}, std::pair{95, 63}})
        EXPECT_EQ(Pixel(x, y), glm::ivec3(255, 0, 0)) << x << "," << y;
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(255, 255, 255));
    Screen::SetResolution(96, 64);
    Frame();
    EXPECT_EQ(Pixel(95, 63), glm::ivec3(255, 0, 0));
}

TEST_F(RendererTest, BrokenMeshIsSkippedWithAWarning) {
    auto broken = std::make_shared<MeshData>();
    broken->name = "broken";
    broken->positions = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    broken->indices = {0, 2, 1, 0, 1, 99};  // the second triangle points past the vertices
    GameObject& go = GameObject::Create("Broken");
    go.transform().SetPosition({0, 0, 5});
    go.AddComponent<MeshRenderer>(broken, Material::Make(Color(1, 1, 0, 1), ShadingMode::Unlit));
    GameObject::Create("No material").AddComponent<MeshRenderer>(Primitives::Box(Vec3(1.0f)), nullptr);
    LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(log.Count("point past its vertices"), 1);
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(255, 255, 0)) << "the good triangle is still drawn";
}

TEST_F(RendererTest, AStagesMeshesLeaveTheGpuOnceItIsReplacedAndComeBackWhenItIsLoadedAgain) {
    // A stage's mesh from its pack, as a level load makes and replaces it: it waits in its
    // compact form until drawn, and once on the GPU only the GPU holds its vertices. Once
    // the stage is gone and what only it used is let go of, its GPU copy goes at the next
    // frame (not while the next stage is already shown); loaded again, the mesh is read
    // from the pack again and drawn as before.
    TempFolder assets;
    std::filesystem::create_directories(assets.path() / "Meshes");
    MeshData wall;  // one flat quad of the stages' kind, facing the camera
    wall.positions = {{-20, -20, 0}, {-20, 20, 0}, {20, 20, 0}, {20, -20, 0}};
    wall.normals.assign(4, Vec3(0, 0, -1));
    wall.colors.assign(4, Color(0.0f, 1.0f, 0.0f, 1.0f));
    wall.indices = {0, 1, 2, 0, 2, 3};
    std::string bytes;
    ASSERT_TRUE(MeshCodec::Encode(wall, MeshCodec::Positions::Exact, bytes));
    std::string pack("DHPACK1\0", 8);
    auto count = [&pack](size_t n) {
        const auto v = static_cast<uint32_t>(n);
        pack.append(reinterpret_cast<const char*>(&v), sizeof v);
    };
    count(1);
    count(4);
    pack += "Wall";
    count(bytes.size());
    pack += bytes;
    std::ofstream(assets.File("Meshes/Stage9.meshpack"), std::ios::binary) << pack;
    const std::string root = Resources::Root();
    Resources::SetRoot(assets.path().string());
    auto LoadStage = [] {
        GameObject& stage = GameObject::Create("Stage");
        stage.transform().SetPosition({0, 0, 5});
        auto& renderer = stage.AddComponent<MeshRenderer>(MeshLibrary::Find("Meshes/Stage9/Wall"),
                                                          Material::Make(Color(1.0f), ShadingMode::Unlit));
        EXPECT_FALSE(renderer.mesh->ArraysInPlace()) << "a stage's mesh waits in its compact form";
        return &stage;
    };
    Frame();
    const size_t before = GLResources::MeshesOnGpu();
    GameObject* stage = LoadStage();
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 255, 0));
    EXPECT_EQ(GLResources::MeshesOnGpu(), before + 1);
    EXPECT_GT(GLResources::MeshBytesOnGpu(), 0u);
    EXPECT_FALSE(stage->GetComponent<MeshRenderer>()->mesh->ArraysInPlace()) << "the GPU has it: its arrays go";
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 255, 0)) << "drawn from the GPU's copy alone";

    GameObject::Destroy(stage);
    Frame();  // the stage goes at the end of this frame
    EXPECT_GT(Resources::ReleaseUnused(), 0u) << "the pack no stage uses is forgotten";
    Frame();
    EXPECT_EQ(GLResources::MeshesOnGpu(), before) << "the replaced stage's mesh is still on the GPU";
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 0, 0));

    LoadStage();
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 255, 0)) << "the stage loaded again is drawn as before";
    EXPECT_EQ(GLResources::MeshesOnGpu(), before + 1);
    Resources::SetRoot(root);
}

}  // namespace

namespace {

TEST(RendererContexts, TexturesKeptAcrossContextsAreUploadedAgain) {
    // Resources (fonts, atlases) outlive a window: a second window must not trust the first one's handles.
    auto red = Texture::Solid(2, 2, 0xff0000ffu);
    auto material = Material::Make(Color(1.0f), ShadingMode::Unlit);
    material->mainTexture = red;
    for (int round = 0; round < 2; ++round) {
        Engine engine;
        LaunchOptions options;
        options.width = 32;
        options.height = 32;
        DesktopHost host(engine, options);
        if (!host.Open() || !host.renderer()) GTEST_SKIP() << "no GL context here";
        GameObject& cam = GameObject::Create("Camera");
        cam.AddComponent<Camera>();
        // A decoy texture made first in the second context takes the first free handle.
        auto decoy = Texture::Solid(2, 2, 0x00ff00ffu);
        auto decoyMaterial = Material::Make(Color(1.0f), ShadingMode::Unlit);
        decoyMaterial->mainTexture = decoy;
        GameObject& far = GameObject::Create("Decoy");
        far.transform().SetPosition({0, 0, 9});
        far.AddComponent<MeshRenderer>(Primitives::Quad(1, 1), decoyMaterial);
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 5});
        wall.AddComponent<MeshRenderer>(Primitives::Quad(40, 40), material);
        engine.Tick(1.0 / 60.0);
        unsigned char p[4] = {};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        EXPECT_EQ(glm::ivec3(p[0], p[1], p[2]), glm::ivec3(255, 0, 0)) << "round " << round;
    }
}

}  // namespace

namespace {

TEST_F(RendererTest, ScreenSpaceTextureLinesUpWithTheScreen) {
    // Left half red, right half blue: sampled by screen position, a small quad in the
    // left half of the screen shows red whatever its own uvs say.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 2; ++i) pixels.insert(pixels.end(), {255, 0, 0, 255, 0, 0, 255, 255});
    auto halves = std::make_shared<Texture>(2, 2, pixels);
    halves->filterLinear = false;
    auto material = Material::Make(Color(1.0f), ShadingMode::Unlit);
    material->mainTexture = halves;
    material->screenSpaceTexture = true;
    GameObject& go = GameObject::Create("Window");
    go.transform().SetPosition({-1.0f, 0, 5});
    go.AddComponent<MeshRenderer>(Primitives::Quad(1.5f, 1.5f), material);
    Frame();  // the quad spans x 29..45 of 96, all in the screen's left half
    EXPECT_EQ(Pixel(31, 32), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(43, 32), glm::ivec3(255, 0, 0));
    material->screenSpaceTexture = false;  // by its own uvs its right part is blue
    Frame();
    EXPECT_EQ(Pixel(31, 32), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(43, 32), glm::ivec3(0, 0, 255));
}

}  // namespace

namespace {

TEST(RendererContexts, PixelsFreedAfterUploadComeBackForANewContext) {
    // A texture that can be had again (a decoded file, a font's coverage) keeps no CPU
    // copy once on the GPU; a second window asks its source for it.
    auto red = Texture::Solid(2, 2, 0xff0000ffu);
    int asked = 0;
    red->SetPixelSource([&asked] {
        ++asked;
        return Texture::Solid(2, 2, 0xff0000ffu)->pixels();
    });
    auto material = Material::Make(Color(1.0f), ShadingMode::Unlit);
    material->mainTexture = red;
    for (int round = 0; round < 2; ++round) {
        Engine engine;
        LaunchOptions options;
        options.width = 32;
        options.height = 32;
        DesktopHost host(engine, options);
        if (!host.Open() || !host.renderer()) GTEST_SKIP() << "no GL context here";
        GameObject::Create("Camera").AddComponent<Camera>();
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 5});
        wall.AddComponent<MeshRenderer>(Primitives::Quad(40, 40), material);
        engine.Tick(1.0 / 60.0);
        unsigned char p[4] = {};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        EXPECT_EQ(glm::ivec3(p[0], p[1], p[2]), glm::ivec3(255, 0, 0)) << "round " << round;
        EXPECT_TRUE(red->pixels().empty()) << "round " << round;
        EXPECT_EQ(asked, round);
    }
}

TEST_F(RendererTest, APictureUnusedForAWhileLeavesTheGpuAndComesBackWhenDrawnAgain) {
    // A screen's atlas decoded from a file: while nothing draws it, its GPU copy goes;
    // drawn again, it is decoded and shows the same picture. One drawn every frame stays.
    int asked = 0;
    auto MakePicture = [&asked](uint32_t rgba) {
        auto t = Texture::Solid(2, 2, rgba);
        t->SetPixelSource([&asked, rgba] {
            ++asked;
            return Texture::Solid(2, 2, rgba)->pixels();
        });
        return t;
    };
    auto red = MakePicture(0xff0000ffu), blue = MakePicture(0x0000ffffu);
    MeshRenderer& shown = Wall(Color(1.0f));
    shown.material->mainTexture = red;
    MeshRenderer& hidden = Wall(Color(1.0f), 6.0f);  // behind the red one, never seen
    hidden.material->mainTexture = blue;
    hidden.transform().SetPosition({0, 0, -50});
    Frame();
    hidden.transform().SetPosition({0, 0, 6});  // drawn once (under the red wall), then put away
    Frame();
    hidden.transform().SetPosition({0, 0, -50});
    ASSERT_NE(blue->gpuHandle, 0u);
    const uint32_t redHandle = red->gpuHandle;
    for (uint64_t i = 0; i < GLResources::kIdleTextureFrames + 60; ++i) Frame();
    EXPECT_EQ(blue->gpuHandle, 0u) << "a picture no draw used kept its GPU copy";
    EXPECT_EQ(red->gpuHandle, redHandle) << "a picture drawn every frame was let go";
    EXPECT_EQ(asked, 0);
    shown.transform().SetPosition({0, 0, -50});
    hidden.transform().SetPosition({0, 0, 6});
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(0, 0, 255));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(blue->pixels().empty());
}

/// A portal: its camera looks at a wall red on the left and blue on the right; the
/// surface samples the view at screen coordinates, so it shows the colour behind it.
class PortalViewTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        if (!host || !host->renderer()) return;
        view = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
        GameObject& viewCamera = GameObject::Create("View camera");
        viewCamera.transform().SetPosition({1000, 0, 0});
        auto& cam = viewCamera.AddComponent<Camera>();
        cam.clear = CameraClear::SolidColor;
        cam.clearColor = Color(0, 1, 0, 1);
        cam.targetTexture = view;
        viewCamera_ = &cam;
        for (float side : {-1.0f, 1.0f}) {
            GameObject& half = GameObject::Create("Half");
            half.transform().SetPosition({1000 + side * 10, 0, 5});
            half.AddComponent<MeshRenderer>(Primitives::Quad(20, 20),
                                            Material::Make(side < 0 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1), ShadingMode::Unlit));
        }
        auto material = Material::Make(Color(1.0f), ShadingMode::Unlit);
        material->mainTexture = view;
        material->screenSpaceTexture = true;
        GameObject& go = GameObject::Create("Surface");
        surface = &go.AddComponent<MeshRenderer>(Primitives::Quad(1, 1), material);
    }
    std::shared_ptr<RenderTexture> view;
    MeshRenderer* surface = nullptr;
    Camera* viewCamera_ = nullptr;
};

TEST_F(PortalViewTest, ASurfaceShowsTheViewBehindItWithNoTextureOfItsOwn) {
    // One unit at distance 5 is about 11 pixels of 96 x 64.
    for (auto [x, pixel, colour] : {std::tuple{-1.5f, 31, glm::ivec3(255, 0, 0)}, std::tuple{1.5f, 64, glm::ivec3(0, 0, 255)}}) {
        surface->transform().SetPosition({x, 0, 5});
        Frame();
        EXPECT_EQ(Stats().cameraPasses, 2);
        EXPECT_EQ(Pixel(pixel, 32), colour) << "the surface at x " << x << " shows the view behind it";
    }
    // Filling the screen, it shows the whole view.
    surface->transform().SetPosition({0, 0, 5});
    surface->transform().SetLocalScale(Vec3(40.0f));
    Frame();
    EXPECT_EQ(Pixel(20, 32), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(76, 32), glm::ivec3(0, 0, 255));
    // Drawn straight onto the screen where the surface is: the view's texture never takes GPU memory.
    EXPECT_EQ(view->gpuHandle, 0u);
}

TEST_F(PortalViewTest, WhatTheMainViewDrawsMeetsTheSurfaceNotTheViewBehindIt) {
    // The view's wall stands 5 units from its camera, the surface 6 from the main one: a
    // see-through pane 7 away lies behind the surface, one 5.5 away before it, and a white
    // block 4 away covers part of it. Each is the main view's, and the surface's depth decides.
    surface->transform().SetPosition({0, 0, 6});
    surface->transform().SetLocalScale(Vec3(40.0f));
    auto Pane = [](float x, float z, const Color& color) {
        GameObject& go = GameObject::Create("Pane");
        go.transform().SetPosition({x, 0, z});
        go.AddComponent<MeshRenderer>(Primitives::Quad(1.5f, 1.5f), Material::Make(color, ShadingMode::Transparent));
    };
    Pane(-2.0f, 7.0f, Color(1, 1, 1, 0.5f));   // behind the surface, over the view's red half
    Pane(2.2f, 5.5f, Color(1, 1, 1, 0.5f));    // before it, over the blue half
    GameObject& block = GameObject::Create("Block");
    block.transform().SetPosition({0, 0, 4});
    block.AddComponent<MeshRenderer>(Primitives::Quad(1, 1), Material::Make(Color(1, 1, 1, 1), ShadingMode::Unlit));
    Frame();
    EXPECT_EQ(Pixel(48, 32), glm::ivec3(255, 255, 255)) << "the block before the surface hides the view";
    const glm::ivec3 behind = Pixel(30, 32);
    EXPECT_EQ(behind, glm::ivec3(255, 0, 0)) << "a pane behind the surface showed through it";
    const glm::ivec3 before = Pixel(68, 32);
    EXPECT_GT(before.r, 100) << "a pane before the surface was hidden by it";
    EXPECT_GT(before.b, 200);
}

TEST_F(PortalViewTest, ATinySurfaceSkipsItsPass) {
    surface->transform().SetPosition({0, 0, 5});
    surface->transform().SetLocalScale(Vec3(0.2f));  // about 2 pixels
    Frame();
    EXPECT_EQ(Stats().cameraPasses, 1);
    EXPECT_EQ(Stats().skippedPasses, 1);
    surface->transform().SetLocalScale(Vec3(1.0f));
    Frame();
    EXPECT_EQ(Stats().cameraPasses, 2);
    EXPECT_EQ(Stats().skippedPasses, 0);
}

TEST_F(PortalViewTest, TwoViewsOnOneTargetDrawOnlyForTheirOwnSurface) {
    // A second view (all yellow) draws into the same target for a surface of its own
    // material; only the view whose surface is on screen may draw, where that surface is.
    GameObject& other = GameObject::Create("Other view camera");
    other.transform().SetPosition({-1000, 0, 0});
    auto& otherCam = other.AddComponent<Camera>();
    otherCam.clear = CameraClear::SolidColor;
    otherCam.clearColor = Color(1, 1, 0, 1);
    otherCam.targetTexture = view;
    auto otherMaterial = Material::Make(Color(1.0f), ShadingMode::Unlit);
    otherMaterial->mainTexture = view;
    otherMaterial->screenSpaceTexture = true;
    otherCam.surfaceMaterial = otherMaterial;
    viewCamera_->surfaceMaterial = surface->material;
    GameObject& otherSurfaceObject = GameObject::Create("Other surface");
    auto& otherSurface = otherSurfaceObject.AddComponent<MeshRenderer>(Primitives::Quad(1, 1), otherMaterial);
    otherSurface.transform().SetPosition({0, 0, -50});  // behind the eye
    surface->transform().SetPosition({0, 0, 5});
    surface->transform().SetLocalScale(Vec3(40.0f));
    Frame();
    EXPECT_EQ(Stats().cameraPasses, 2);
    EXPECT_EQ(Stats().skippedPasses, 1);
    EXPECT_EQ(Pixel(20, 32), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(76, 32), glm::ivec3(0, 0, 255));
    // The other way round: only the yellow view draws.
    surface->transform().SetPosition({0, 0, -50});
    otherSurface.transform().SetPosition({0, 0, 5});
    otherSurface.transform().SetLocalScale(Vec3(40.0f));
    Frame();
    EXPECT_EQ(Stats().cameraPasses, 2);
    EXPECT_EQ(Pixel(20, 32), glm::ivec3(255, 255, 0));
}

// While the camera shows nothing (a screen hides the world), the layers that stay the
// same are copied back from a kept picture: a layer that changes under it must show at once.
TEST_F(RendererTest, ALayerThatChangesUnderTheKeptUiPictureShowsOnTheNextFrame) {
    // The title's font puts a second texture between the layers (one draw call each).
    struct Root {
        std::string before = Resources::Root();
        Root() { Resources::SetRoot(GAME_ASSET_DIR); }
        ~Root() { Resources::SetRoot(before); }
    } root;
    camera->cullingMask = 0;
    camera->clear = CameraClear::SolidColor;
    GameObject& canvas = GameObject::Create("Canvas");
    RectTransform::On(canvas);
    canvas.AddComponent<Canvas>();
    GameObject& backdrop = GameObject::Create("Backdrop", &canvas.transform());
    RectTransform::On(backdrop).SetAnchors({0, 0}, {1, 1});
    RectTransform::On(backdrop).SetSizeDelta({0, 0});
    Image& back = backdrop.AddComponent<Image>();
    back.color = Color(0, 0, 1, 1);
    GameObject& title = GameObject::Create("Title", &canvas.transform());
    RectTransform::On(title).SetSizeDelta({600, 300});
    title.AddComponent<TextLabel>().text = "HI";
    GameObject& bar = GameObject::Create("Bar", &canvas.transform());
    RectTransform::On(bar).SetAnchors({1, 1}, {1, 1});
    RectTransform::On(bar).SetSizeDelta({200, 200});
    RectTransform::On(bar).SetAnchoredPosition({-100, -100});
    Image& moving = bar.AddComponent<Image>();
    moving.color = Color(1, 0, 0, 1);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Pixel(2, 2), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Pixel(95, 63), glm::ivec3(255, 0, 0));
    moving.color = Color(0, 1, 0, 1);  // after the kept layers
    Frame();
    EXPECT_EQ(Pixel(95, 63), glm::ivec3(0, 255, 0));
    EXPECT_EQ(Pixel(2, 2), glm::ivec3(0, 0, 255));
    back.color = Color(1, 1, 0, 1);  // one of the kept layers
    Frame();
    EXPECT_EQ(Pixel(2, 2), glm::ivec3(255, 255, 0));
    EXPECT_EQ(Pixel(95, 63), glm::ivec3(0, 255, 0));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Pixel(2, 2), glm::ivec3(255, 255, 0));
    const int keptFrameCalls = Stats().drawCalls;
    // The world drawn again: every layer is drawn, nothing is kept.
    camera->cullingMask = 0xffffffffu;
    Frame();
    EXPECT_EQ(Pixel(2, 2), glm::ivec3(255, 255, 0));
    EXPECT_EQ(Pixel(95, 63), glm::ivec3(0, 255, 0));
    EXPECT_LT(keptFrameCalls, Stats().drawCalls) << "the unchanged layers came from the kept picture";
}

}  // namespace
