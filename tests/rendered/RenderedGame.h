// The set-up shared by the tests that draw the real game in a window: a desktop
// window with a GL context (the test is skipped where there is none), the physics
// world, the player's store in a temporary folder and the game's start scene, plus
// frame stepping, screen grabs and pictures kept on request.
#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GameBoot.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/InputState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "support/TempStore.h"

template <class Base = ::testing::Test>
class RenderedGame : public Base {
protected:
    /// `shotsFolder` names the environment variable that holds the folder for kept pictures.
    explicit RenderedGame(const char* shotsFolder = nullptr, EngineConfig config = {})
        : engine(config), shotsFolder_(shotsFolder) {}

    /// Opens the game's window; false (and the test skipped) where no GL context can be had.
    bool OpenWindow(int width = 540, int height = 960, uint64_t seed = 0) {
        Resources::SetRoot(GAME_ASSET_DIR);
        LaunchOptions options;
        options.width = width;
        options.height = height;
        options.seed = seed;
        host = std::make_unique<DesktopHost>(engine, options);
        if (host->Open() && host->renderer()) return true;
        [] { GTEST_SKIP() << "no GL context here (needs SDL_VIDEODRIVER=offscreen)"; }();
        return false;
    }
    /// Opens the window and loads the start scene over a fresh store.
    void BootGame(int width = 540, int height = 960, uint64_t seed = 0) {
        if (!OpenWindow(width, height, seed)) return;
        PhysicsWorld::Start(engine);
        ASSERT_TRUE(PlayerPrefs::Open(folder.File("settings.db")));
        ASSERT_NE(GameBoot::LoadStartScene(), nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60.0);
    }
    template <class Done>
    bool FramesUntil(Done done, int most) {
        for (int i = 0; i < most && !done(); ++i) Frames(1);
        return done();
    }
    /// The window's pixels, rows from the bottom.
    std::vector<unsigned char> Grab() {
        const int w = Screen::windowWidth(), h = Screen::windowHeight();
        std::vector<unsigned char> pixels(static_cast<size_t>(w * h) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    /// Keeps the current frame as <folder>/<name>.png when the shots folder is set.
    void Keep(const std::string& name) {
        if (ShotsFolder().empty()) return;
        Keep(name, Grab());
    }
    /// Keeps those pixels as <folder>/<name>.png when the shots folder is set.
    void Keep(const std::string& name, const std::vector<unsigned char>& pixels) {
        const std::string dir = ShotsFolder();
        if (dir.empty()) return;
        const int w = Screen::windowWidth(), h = Screen::windowHeight();
        stbi_flip_vertically_on_write(1);
        stbi_write_png((dir + "/" + name + ".png").c_str(), w, h, 4, pixels.data(), w * 4);
    }
    /// A finger's press and release at a widget's centre, one frame each.
    void TapAt(GameObject& widget) {
        Canvas* canvas = RectTransform::On(widget).canvas();
        const Vec2 p = canvas->CanvasToScreen(RectTransform::On(widget).RectInCanvas().center());
        ScriptedInput finger(engine.input());
        finger.PressAt(p.x, p.y);
        Frames(1);
        finger.ReleaseAt(p.x, p.y);
        Frames(1);
    }

    TempFolder folder;
    Engine engine;
    std::unique_ptr<DesktopHost> host;

private:
    std::string ShotsFolder() const {
        const char* dir = shotsFolder_ ? std::getenv(shotsFolder_) : nullptr;
        return dir ? dir : "";
    }

    const char* shotsFolder_;
};
