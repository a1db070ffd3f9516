// Whatever the stage data, a race ends: a car that leaves every track is wrecked,
// and a stage without a shortcut piece keeps its entry portals shut.
#include "RaceFixture.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "race/LevelControllerShortcut.h"
#include "race/LostCarWatch.h"
#include "race/Portal.h"
#include "testscenes/TestTrack.h"

namespace {

using LostCar = RaceTest;

TEST_F(LostCar, ACarThatFallsOffTheEndOfTheRoadIsWrecked) {
    PlayerMovement& car = FlatRoad({0.0f, 1.0f, 1480.0f});  // 20 units before the road ends
    car.gameObject().AddComponent<LostCarWatch>();
    Run(1.0);
    ASSERT_FALSE(car.isDie) << "still on the road, or only just off it";
    Run(5.0);
    EXPECT_TRUE(car.isDie);
    EXPECT_FALSE(gm->IsGameplay) << "the race ended through the wreck path";
    EXPECT_EQ(gm->TempRank, gm->TempKill);
    EXPECT_TRUE(car.skin.IsEmpty());
}

TEST_F(LostCar, ACarStuckAgainstAWallIsWreckedAfterTenSeconds) {
    PlayerMovement& car = FlatRoad();
    car.gameObject().AddComponent<LostCarWatch>();
    GameObject& wall = GameObject::Create("Wall");
    wall.layer = RaceLayers::Road;
    wall.transform().SetPosition({0.0f, 5.0f, 30.0f});
    wall.AddComponent<BoxCollider>().SetSize({40.0f, 10.0f, 2.0f});
    Run(2.0);  // against the wall by now
    const float stuckAt = car.rb->position().z;
    EXPECT_LT(stuckAt, 30.0f);
    Run(7.5);
    EXPECT_FALSE(car.isDie) << "not yet ten seconds still";
    Run(3.0);
    EXPECT_TRUE(car.isDie);
    EXPECT_FALSE(gm->IsGameplay);
}

TEST_F(LostCar, ADrivingCarAndAStoppedFinishAreLeftAlone) {
    PlayerMovement& car = FlatRoad();
    car.gameObject().AddComponent<LostCarWatch>();
    Run(12.0);
    EXPECT_FALSE(car.isDie) << "driving along the road";
    car.isStop = true;  // came to rest on the finish ground: its own stop ended the race
    car.rb->constraints = RigidbodyConstraints::FreezeAll;
    car.rb->SetVelocity(Vec3(0.0f));
    Run(12.0);
    EXPECT_FALSE(car.isDie);
}

TEST_F(LostCar, WithoutAShortcutPieceTheEntryPortalIsShutAndTheRaceEnds) {
    StartScene();
    GameObject* stage = Resources::Load<Template>(TestTrack::kStage)->Instantiate(gm->objectParent.Get());
    ASSERT_NE(stage, nullptr);
    gm->environment = stage;
    gm->LevelController = stage->GetComponent<LevelController>();
    gm->LevelControllerShortcut.Reset();  // the theme's pieces are all missing
    LogCapture log;
    LevelController& level = *gm->LevelController;
    level.Init();
    EXPECT_TRUE(log.Contains("entry portal(s) are closed"));

    GameObject& entry = level.portalEnter->gameObject();
    for (Collider* trigger : entry.GetComponents<Collider>()) EXPECT_FALSE(trigger->enabled());
    for (Camera* view : entry.GetComponentsInChildren<Camera>(true)) EXPECT_FALSE(view->gameObject().activeSelf());
    GameObject* surface = entry.GetComponent<Portal>()->texture.Get();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->activeInHierarchy()) << "drawn closed, not gone";
    EXPECT_EQ(surface->GetComponentInChildren<MeshRenderer>(true)->material->name, "PortalShut");

    // Straight through where the portal stands: the car stays on the stage.
    PlayerMovement& car = *level.playerMovement;
    gm->IsGameplay = true;
    Step(5);
    car.rb->SetPosition(entry.transform().position() + Vec3(0.0f, 0.0f, -8.0f));
    car.speed = 40.0f;
    car.rb->SetVelocity({0.0f, 0.0f, 40.0f});
    Run(1.0);
    EXPECT_FALSE(car.isPortal);
    EXPECT_GT(car.rb->position().x, -100.0f);
    EXPECT_GT(car.rb->position().z, entry.transform().position().z);
}

}  // namespace
