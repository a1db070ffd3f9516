#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "screens/UIManager.h"
#include "support/TempStore.h"

/// The whole game, headless: the built start scene on a fresh engine with physics
/// and a stored-settings file of its own, driven by a virtual clock.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.randomSeed = 2024;
        engine = std::make_unique<Engine>(config);
        PhysicsWorld::Start(*engine);
        ASSERT_TRUE(PlayerPrefs::Open(folder.File("settings.db")));
        Resources::SetRoot(assetRoot);
    }
    void TearDown() override { engine.reset(); }

    /// Builds the start scene; false when it did not load.
    bool StartGame() { return GameBoot::LoadStartScene() != nullptr; }

    void Tick(int frames = 1, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine->Tick(seconds);
    }
    /// Runs frames until `done` holds; false after `maxSeconds` of virtual time.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0, double frame = 1.0 / 60.0) {
        for (double t = 0; t < maxSeconds; t += frame) {
            if (done()) return true;
            engine->Tick(frame);
        }
        return done();
    }
    /// Start-up through to the main menu.
    bool ReachMenu() {
        return StartGame() && RunUntil([] {
                   UIManager* ui = UIManager::Instance();
                   return ui && ui->mainMenu && ui->mainMenu->activeSelf() && ui->loadingScreen &&
                          !ui->loadingScreen->activeSelf();
               });
    }

    static GameManager& Game() { return *GameManager::Instance(); }
    static UIManager& UI() { return *UIManager::Instance(); }

    TempFolder folder;
    std::string assetRoot = GAME_ASSET_DIR;
    std::unique_ptr<Engine> engine;
};
