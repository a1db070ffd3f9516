#pragma once

#include <string>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/host/LaunchOptions.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UIScreen.h"
#include "screens/UIManager.h"
#include "services/ParticleManager.h"

/// The game started as the program starts it (GameBoot, headless), on a store file
/// and an asset folder of the test's choosing, run on the virtual clock until the
/// main menu shows or the data error screen does. What the run logged is kept.
class StartedGame {
public:
    StartedGame(const std::string& dataFile, const std::string& assetDir) {
        LaunchOptions options;
        options.headless = true;
        options.dataFile = dataFile;
        options.assetDir = assetDir;
        EngineConfig config;
        config.randomSeed = 23;
        engine_ = std::make_unique<Engine>(config);
        boot_ = std::make_unique<GameBoot>(*engine_, options);
        started_ = boot_->Start();
        for (double t = 0.0; started_ && t < 12.0 && !menuShown() && !errorShown(); t += 1.0 / 60.0)
            engine_->Tick(1.0 / 60.0);
        // A few frames more: whatever runs once the menu is up (the level behind it) runs too.
        for (int frame = 0; frame < 30; ++frame) engine_->Tick(1.0 / 60.0);
        if (!menuShown()) return;
        // What a headless run never draws nor plays by itself: the menu's screen (its
        // sprites and text) drawn as a frame would, and the race's effects.
        for (int frame = 0; frame < 2; ++frame) {
            SpriteBatch batch;
            batch.Begin(540, 960);
            UIRenderer::Draw(Canvas::BuildAllDrawLists(), batch, UIScreen::windowSize());
        }
        if (ParticleManager* effects = ParticleManager::Instance()) {
            for (const char* effect : {"Car_Hit", "Get_Coin", "Car_Explode", "Confetti_Direct"})
                effects->StartParticle(effect, Vec3(0.0f), 1.0f);
        }
        for (int frame = 0; frame < 10; ++frame) engine_->Tick(1.0 / 60.0);
    }
    ~StartedGame() {
        boot_.reset();  // flushes and closes the store
        engine_.reset();
    }

    bool started() const { return started_; }
    bool menuShown() const {
        UIManager* ui = engine_->scene().FindFirst<UIManager>();
        return ui && ui->mainMenu && ui->mainMenu->activeSelf() && ui->loadingScreen && !ui->loadingScreen->activeSelf();
    }
    bool errorShown() const { return engine_->scene().FindByName("Data Error Screen") != nullptr; }
    GameManager* game() const { return engine_->scene().FindFirst<GameManager>(); }
    const LogCapture& log() const { return log_; }
    /// Everything the game logged so far, a line each.
    std::string said() const {
        std::string text;
        for (const auto& line : log_.lines()) text += line.text + "\n";
        return text;
    }
    Engine& engine() { return *engine_; }

private:
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameBoot> boot_;
    bool started_ = false;
};
