#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/host/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/CarTrail.h"
#include "race/EnemyMovement.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceContent.h"
#include "testscenes/RaceTestScene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "services/AudioManager.h"

/// A race run by the real physics on the virtual clock, with a scripted finger.
/// `RaceTest` starts from the game's start scene without its screens (so the
/// tuning, the car models and the layer matrix are the game's own).
class RaceTest : public ::testing::Test {
protected:
    static EngineConfig Config() {
        EngineConfig c;
        c.randomSeed = 11;
        return c;
    }

    Engine engine{Config()};
    PhysicsWorld& world = PhysicsWorld::Start(engine);
    ScriptedInput finger{engine.input()};
    GameManager* gm = nullptr;

    void SetUp() override { Resources::SetRoot(GAME_ASSET_DIR); }

    /// One frame of one physics step at the step length in force.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Tick(engine.clock().fixedDeltaTime / engine.clock().timeScale);
    }
    /// Frames of `frameSeconds` real time until `seconds` of real time have passed.
    void Run(double seconds, double frameSeconds = 1.0 / 60.0) {
        for (double t = 0.0; t < seconds - 1e-9; t += frameSeconds) engine.Tick(frameSeconds);
    }

    /// The start scene without screens, the game manager's tuning in force.
    void StartScene() {
        ASSERT_NE(RaceTestScene::BuildStartSceneWithoutScreens(), nullptr);
        gm = GameManager::Instance();
        Physics::SetGravity({0.0f, gm->gravity, 0.0f});
    }

    /// A flat stretch of road at y = 0 and the player car on it, race running.
    PlayerMovement& FlatRoad(Vec3 start = {0.0f, 1.0f, 0.0f}) {
        StartScene();
        GameObject& road = GameObject::Create("Road");
        road.tag = "Ground";
        road.layer = RaceLayers::Road;
        road.transform().SetPosition({0.0f, -0.5f, 500.0f});
        auto& box = road.AddComponent<BoxCollider>();
        box.SetSize({40.0f, 1.0f, 2000.0f});
        box.SetFriction(1.0f);
        auto car = Resources::Load<Template>("Prefabs/Cars/PlayerCar");
        GameObject* root = car->Instantiate(start, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        PlayerMovement* player = root->GetComponentInChildren<PlayerMovement>();
        player->ChangeCar(0);
        gm->Player = &player->transform();
        gm->IsGameplay = true;
        return *player;
    }

    /// A trigger tagged `tag` around `at`; the next physics step reports it.
    GameObject& TriggerAt(const std::string& tag, const Vec3& at, const Vec3& size = Vec3(3.0f)) {
        GameObject& zone = GameObject::Create(tag);
        zone.tag = tag;
        zone.transform().SetPosition(at);
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize(size);
        return zone;
    }

    /// Loads the sound clips, so that what the race plays is recorded.
    void LoadSounds() {
        AudioManager* audio = AudioManager::Instance();
        RoutineHandle handle = audio->StartRoutine(audio->Preload());
        for (int frame = 0; frame < 300 && handle.IsRunning(); ++frame) engine.Tick(0.02);
        ASSERT_FALSE(handle.IsRunning());
        Audio::Recorder()->Clear();
    }
    /// How often the effect has been played since the sounds were loaded.
    static int Played(SFX sfx) {
        int n = 0;
        for (const auto& play : Audio::Recorder()->plays()) n += play.clip == AudioManager::SBSFX(static_cast<int>(sfx));
        return n;
    }

    static bool AnyActive(const std::vector<Ref<GameObject>>& objects) {
        for (const auto& o : objects) {
            if (o && o->activeSelf()) return true;
        }
        return false;
    }
};
