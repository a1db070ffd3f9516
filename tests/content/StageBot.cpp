#include "StageBot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "autoplay/LanePlanner.h"
#include "autoplay/PlacingTimeline.h"
#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/EnemyMovement.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceAutopilot.h"
#include "testscenes/RaceTestScene.h"
#include "testscenes/TestFinishGauge.h"
#include "testscenes/TestTrack.h"

namespace StageBot {

namespace {

constexpr double kFrame = 1.0 / 25.0;  // two physics steps a frame: as fast as the physics allows
constexpr double kSlowFrame = 0.02;
constexpr float kFingerY = 300.0f;
constexpr float kWindowWidth = 540.0f;

PlayerMovement* Player() {
    LevelController* level = GameManager::Instance()->LevelController.Get();
    return level ? level->playerMovement.Get() : nullptr;
}

/// Holds the finger down from the start and never moves or lifts it.
class CarelessFinger : public Component {
public:
    void Update() override {
        if (down_ || !GameManager::Instance()->IsGameplay) return;
        down_ = true;
        Engine::Get().input().QueuePointerDown({kWindowWidth * 0.5f, kFingerY});
    }

private:
    bool down_ = false;
};

/// Gives the autopilot the shortcut piece's plan while the car is in it, the stage's otherwise.
class PlanSwitch : public Component {
public:
    RaceAutopilot* pilot = nullptr;
    std::vector<RaceAutopilot::Lane> stage, shortcut;
    void Update() override {
        PlayerMovement* player = Player();
        if (!player || !pilot) return;
        pilot->lanes = player->isPortal ? shortcut : stage;
    }
};

struct Session {
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    LevelController* level = nullptr;
    TestFinishGauge* gauge = nullptr;
    GameObject* driver = nullptr;

    bool Open(int stage, const std::string& shortcut, unsigned seed) {
        EngineConfig config;
        config.randomSeed = seed;
        engine = std::make_unique<Engine>(config);
        PhysicsWorld::Start(*engine);
        Resources::SetRoot(GAME_ASSET_DIR);
        if (!RaceTestScene::BuildStartSceneWithoutScreens()) return false;
        gm = GameManager::Instance();
        level = TestTrack::Load(*gm, "Prefabs/Stages/Stage" + std::to_string(stage), shortcut);
        if (!level || !level->playerMovement.Get()) return false;
        engine->Tick(kFrame);
        driver = &GameObject::Create("StageBotDriver");
        gauge = &driver->AddComponent<TestFinishGauge>();
        return true;
    }

    /// Runs frames until `done` says so or `gameSeconds` of game time have passed.
    void RunUntil(double gameSeconds, const std::function<bool()>& done) {
        const double until = Time::time() + gameSeconds;
        // In the finish slow motion, one short physics step a frame, so the needle is tapped on time.
        while (Time::time() < until && !done()) engine->Tick(Time::timeScale() < 1.0f ? kSlowFrame : kFrame);
    }

    ~Session() { engine.reset(); }
};

/// A tap this long after the finish line stops the needle on result `launch`: the
/// middle of the longest stretch of the first swing that gives it.
float TapTimeFor(int launch) {
    float bestFrom = -1.0f, bestLength = 0.0f, from = -1.0f;
    for (int ms = 0; ms <= 200; ++ms) {
        const float t = ms * 0.001f;
        const bool match = TestFinishGauge::LaunchValue(TestFinishGauge::NeedleAngle(t)) == launch;
        if (match && from < 0.0f) from = t;
        if ((!match || ms == 200) && from >= 0.0f) {
            if (t - from > bestLength) {
                bestLength = t - from;
                bestFrom = from;
            }
            from = -1.0f;
        }
    }
    return bestFrom < 0.0f ? -1.0f : bestFrom + 0.5f * bestLength;
}

}  // namespace

std::string OwnShortcut(int stage) {
    static const char* const kThemes[5] = {"Desert", "Beach", "Jungle", "Snow", "Mountain"};
    return std::string("Prefabs/Shortcut/Shortcut_") + kThemes[std::clamp((stage - 1) / 10, 0, 4)] + "_01";
}

Result Race(int stage, const std::string& shortcut, Driver driverKind, unsigned seed) {
    Result result;
    Session s;
    if (!s.Open(stage, shortcut, seed)) return result;
    if (driverKind == Driver::Planned) {
        auto& pilot = s.driver->AddComponent<RaceAutopilot>();
        auto& plans = s.driver->AddComponent<PlanSwitch>();
        plans.pilot = &pilot;
        plans.stage = LanePlanner::PlanTrack(s.level->gameObject(), 0.0f);
        if (GameObject* piece = s.gm->shortcut.Get()) plans.shortcut = LanePlanner::PlanTrack(*piece, piece->transform().position().x);
        pilot.lanes = plans.stage;
        pilot.windowWidth = kWindowWidth;
        pilot.tapAfter = TapTimeFor(1);
    } else if (driverKind == Driver::Careless) {
        s.driver->AddComponent<CarelessFinger>();
    }
    PlayerMovement* player = s.level->playerMovement.Get();
    const double start = Time::time();
    s.gm->IsGameplay = true;  // what the menu's Play button does
    bool sawFinish = false;
    double lastTime = start, closeTime = 0.0, stageTime = 0.0;
    PlacingTimeline placings;
    s.RunUntil(240.0, [&] {
        if (player->isPortal) result.tookPortal = true;
        if (!sawFinish && !player->isDie) {
            const double now = Time::time();
            const double dt = now - lastTime;
            lastTime = now;
            // The race keeps the placing right every frame (and as it was while in the shortcut).
            placings.Add(now - start, s.gm->TempRank);
            if (!player->isPortal) {
                const float z = player->transform().position().z;
                stageTime += dt;
                for (Ref<EnemyMovement>& rival : s.level->enemies) {
                    EnemyMovement* e = rival.Get();
                    if (e && !e->isDie && std::abs(e->transform().position().z - z) <= kCloseUnits) {
                        closeTime += dt;
                        break;
                    }
                }
            }
        }
        if (player->isFinish && !sawFinish) {
            sawFinish = true;
            result.raceSeconds = static_cast<float>(Time::time() - start);
            result.coins = s.gm->TempMoney / 20;
            placings.Add(result.raceSeconds, s.gm->TempRank);
            placings.End(result.raceSeconds);
        }
        if (player->isDie && !result.destroyed) {
            result.destroyed = true;
            if (!sawFinish) {
                result.raceSeconds = static_cast<float>(Time::time() - start);
                placings.End(result.raceSeconds);
            }
        }
        return player->isStop || player->isDie;
    });
    result.finished = player->isStop;
    result.placing = s.gm->TempRank;
    if (sawFinish) result.leadFrom = static_cast<float>(placings.LeadFrom());
    result.placingAt33 = placings.PlacingAt(1.0 / 3.0);
    result.placingAt66 = placings.PlacingAt(2.0 / 3.0);
    result.closeShare = stageTime > 0.0 ? static_cast<float>(closeTime / stageTime) : 0.0f;
    result.multiplier = player->isStop ? s.gm->TempMultiplier : 0.0f;
    result.launch = s.gauge->launched;
    return result;
}

float LaunchDistance(int stage, int launch) {
    Session s;
    if (!s.Open(stage, OwnShortcut(stage), 5)) return NAN;
    PlayerMovement* player = s.level->playerMovement.Get();
    Rigidbody* body = player->rb.Get();
    const float finishZ = s.level->finishLine->position().z;
    // Start on the road before the finish run-in, at top speed with the finger down.
    RaycastHit hit;
    const Vec3 from{0.0f, s.level->finishLine->position().y + 20.0f, finishZ - 90.0f};
    if (!Physics::Raycast(from, {0, -1, 0}, hit, 100.0f, player->layer)) return NAN;
    body->SetPosition(hit.point + Vec3(0.0f, 1.2f, 0.0f));
    player->speed = s.gm->maxSpeed;
    body->SetVelocity({0.0f, 0.0f, s.gm->maxSpeed});
    // The rivals start far behind and never reach the finish in time: they are left out.
    for (Ref<EnemyMovement>& rival : s.level->enemies)
        if (EnemyMovement* e = rival.Get()) e->transform().parent()->gameObject().SetActive(false);
    auto& pilot = s.driver->AddComponent<RaceAutopilot>();
    pilot.windowWidth = kWindowWidth;
    pilot.tapAfter = launch == 4 ? -1.0f : TapTimeFor(launch);  // 4 is what the gauge gives when nobody taps
    s.gm->IsGameplay = true;
    s.RunUntil(60.0, [&] { return player->isStop || player->isDie; });
    if (!player->isStop || s.gauge->launched != launch) return NAN;
    return body->position().z - finishZ;
}

}  // namespace StageBot
