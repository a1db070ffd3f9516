/*
 * Builds a road, a car made of primitives and a showcase component that plays a fixed timeline
 * from game time. Each frame the component first fires the one-off events that have come due, then
 * places car and camera by a formula of the time alone. A pose therefore doesn't depend on earlier
 * frames, while the events remember in a bit mask that they have run. The trail handles collected
 * while building the car are handed to the component, which switches them between the two kinds.
 */
#include "testscenes/EffectsTestScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "services/Const.h"
#include "services/ParticleManager.h"
#include "testscenes/TestSceneSetup.h"

namespace {

using Timing = EffectsTestTiming;

constexpr float kRaceSpeed = 30.0f;
constexpr float kRaceStartZ = 20.0f;

using TestSceneSetup::Solid;

// Returns nullptr, after logging the path, when the template is missing or can't be instantiated,
// so callers must test the result before using it.
GameObject* Copy(const std::string& path, Transform* parent, const Vec3& localPosition) {
    auto effect = Resources::Load<Template>(path);
    GameObject* copy = effect ? effect->Instantiate(parent) : nullptr;
    if (!copy) {
        Log::Error("effects test scene: no template " + path);
        return nullptr;
    }
    copy->transform().SetLocalPosition(localPosition);
    return copy;
}

// A small racing car: body, cabin, four wheels; its trails hang at the back.
GameObject& BuildCar(std::vector<Ref<GameObject>>& wheelTrails, std::vector<Ref<GameObject>>& fireTrails) {
    // Parts sit in the car's local space with the ground at y = 0, so moving the car's transform
    // carries body, wheels and trails together.
    GameObject& car = GameObject::Create("Car");
    Transform* t = &car.transform();
    Solid("Body", Primitives::RoundedBox({1.9f, 0.7f, 3.8f}, 0.25f, 2), Color(0.95f, 0.2f, 0.25f, 1.0f),
          {0, 0.65f, 0}, t);
    Solid("Cabin", Primitives::RoundedBox({1.5f, 0.6f, 1.8f}, 0.25f, 2), Color(0.2f, 0.25f, 0.35f, 1.0f),
          {0, 1.25f, -0.3f}, t);
    Solid("Spoiler", Primitives::Box({1.9f, 0.1f, 0.45f}), Color(0.15f, 0.15f, 0.18f, 1.0f), {0, 1.25f, -1.75f}, t);
    for (int i = 0; i < 4; ++i) {
        // The low bit picks the side and the upper half picks the axle: i = 0 is (-0.95, 1.25), i
        // = 1 is (0.95, 1.25), and 2 and 3 repeat that at z = -1.25. The height equals the wheel
        // radius, 0.38, so the wheels touch the ground.
        const float x = i % 2 ? 0.95f : -0.95f;
        const float z = i < 2 ? 1.25f : -1.25f;
        Solid("Wheel", Primitives::Cylinder(0.38f, 0.35f, 14), Color(0.1f, 0.1f, 0.12f, 1.0f), {x, 0.38f, z}, t,
              {0, 0, 90});
    }
    car.AddComponent<BlobShadow>().drop = 0.0f;
    for (float x : {-0.95f, 0.95f}) {
        if (GameObject* trail = Copy(Const::PARTICLE_PATH + "Trail_Normal", t, {x, 0.12f, -1.45f}))
            wheelTrails.emplace_back(trail);
    }
    for (float x : {-0.55f, 0.55f}) {
        if (GameObject* trail = Copy(Const::PARTICLE_PATH + "Trail_Fire", t, {x, 0.5f, -2.0f})) {
            // Starts switched off; the timeline turns these on when it turns the wheel trails off.
            // A template that fails to load just leaves its list shorter.
            trail->SetActive(false);
            fireTrails.emplace_back(trail);
        }
    }
    return car;
}

void BuildTrack() {
    // Lies 0.02 below the road, since two surfaces at the same height would flicker against each
    // other.
    Solid("Grass", Primitives::Plane(400.0f, 900.0f, 4), Color(0.42f, 0.78f, 0.36f, 1.0f), {0, -0.02f, 300});
    Solid("Road", Primitives::Plane(14.0f, 900.0f, 1), Color(0.36f, 0.38f, 0.44f, 1.0f), {0, 0.0f, 300});
    for (int i = 0; i < 60; ++i) {
        const float z = -20.0f + 14.0f * static_cast<float>(i);
        Solid("Stripe", Primitives::Box({0.35f, 0.02f, 5.0f}), Color(0.96f, 0.96f, 0.98f, 1.0f), {0, 0.01f, z});
        for (float side : {-1.0f, 1.0f}) {
            Solid("Kerb", Primitives::Box({0.6f, 0.12f, 3.5f}), i % 2 ? Color(0.95f, 0.2f, 0.2f, 1.0f) : Color(1.0f),
                  {side * 7.3f, 0.06f, z});
            // Every third step gets a pair of trees, and i % 4 varies their distance from the
            // road: i = 0 gives 11, i = 3 gives 14, i = 6 gives 13.
            if (i % 3 == 0)
                Solid("Tree", Primitives::Cone(1.4f, 4.0f, 8), Color(0.16f, 0.55f, 0.3f, 1.0f),
                      {side * (11.0f + static_cast<float>(i % 4)), 2.0f, z + 5.0f});
        }
    }
}

/// Runs the timeline: effect requests, the race, the stop.
class EffectsShowcase : public Component {
public:
    Ref<GameObject> car;
    Ref<GameObject> camera;
    Ref<GameObject> finish;  // parent of the confetti, as the level controller is in a race
    std::vector<Ref<GameObject>> wheelTrails, fireTrails;

    void Update() override {
        const double t = Time::time();
        ParticleManager* effects = ParticleManager::Instance();
        // Showcase: each request comes so that its effect peaks at about the same moment.
        Once(0, t >= 0.0, [&] {
            effects->StartParticle("Confetti_Direct", Vec3(-6.0f, 0.0f, 16.0f), 0.0f, &finish->transform());
            effects->StartParticle("Confetti_Direct", Vec3(6.0f, 0.0f, 16.0f), 0.0f, &finish->transform());
        });
        // The lead before the peak differs per effect: with the peak at 1.2 s this one is
        // requested at 0.9 s, the hit at 1.0 s and the coin at 1.02 s.
        Once(1, t >= Timing::showcasePeak - 0.3, [&] { effects->StartParticle("Car_Explode", Vec3(3.5f, 0.4f, 9.0f), 2.0f); });
        Once(2, t >= Timing::showcasePeak - 0.2, [&] { effects->StartParticle("Car_Hit", Vec3(-3.5f, 0.6f, 5.0f), 2.0f); });
        Once(3, t >= Timing::showcasePeak - 0.18, [&] { effects->StartParticle("Get_Coin", Vec3(0.0f, 1.6f, 2.0f), 2.0f); });
        // Event 0 reads finish, so it has to run before this one. The calls stand in time order,
        // which keeps that true even when one long frame makes several events due.
        Once(4, t >= Timing::raceStart, [&] {
            // The showcase's confetti goes with its parent, as at a new level load.
            GameObject::Destroy(finish.Get());
        });
        Once(5, t >= Timing::fireTrails, [&] {
            for (auto& trail : wheelTrails) trail->SetActive(false);
            for (auto& trail : fireTrails) trail->SetActive(true);
        });
        Once(6, t >= Timing::finishStop, [&] {
            for (auto& trail : fireTrails) trail->SetActive(false);
            GameObject& controller = GameObject::Create("LevelController");
            // Place runs after the events, so this is the position from the frame before. The car
            // is almost at rest by then, and the bursts still land on both sides of it.
            const Vec3 at = car->transform().position();
            effects->StartParticle("Confetti_Direct", at + Vec3(2.0f, 0.0f, 0.0f), 0.0f, &controller.transform());
            effects->StartParticle("Confetti_Direct", at - Vec3(2.0f, 0.0f, 0.0f), 0.0f, &controller.transform());
        });
        Place(static_cast<float>(t));
    }

private:
    // Runs act in the first frame in which due holds. Each index owns one bit of done_ (index 2 is
    // the value 4), so indexes must be distinct and below 32. The bit is set before act is called.
    template <class F>
    void Once(int index, bool due, F act) {
        if (due && !(done_ & (1u << index))) {
            done_ |= 1u << index;
            act();
        }
    }

    // The car's run and the camera that watches it.
    void Place(float t) {
        Transform& cam = camera->transform();
        if (t < Timing::raceStart) {
            // Until the race starts the car is parked at z = -30, behind a camera that stands at z
            // = -10 and looks towards positive z, so it stays out of the picture.
            cam.SetPosition({0.0f, 5.5f, -10.0f});
            cam.LookAt({0.0f, 2.0f, 9.0f});
            car->transform().SetPosition({0.0f, 0.0f, -30.0f});
            return;
        }
        // Seconds since the race start, held at 6 once the finish time has passed, so the car's
        // position stops changing there.
        const float run = std::min(t, static_cast<float>(Timing::finishStop)) - static_cast<float>(Timing::raceStart);
        // Full speed, easing to a stop over the last second.
        const float total = static_cast<float>(Timing::finishStop - Timing::raceStart);
        // Stays 0 until the last second of the run, then grows from 0 to 1.
        const float braking = std::max(0.0f, run - (total - 1.0f));
        // The first product is the stretch at full speed, the second the distance covered while
        // speed falls evenly to zero. At run = 5.5 braking is 0.5, giving 20 + 150 + 11.25 =
        // 181.25; at run = 6 the car rests at 20 + 150 + 15 = 185.
        const float z = kRaceStartZ + kRaceSpeed * (run - braking) + kRaceSpeed * (braking - 0.5f * braking * braking);
        const float weave = t < Timing::finishStop ? std::sin(run * 1.7f) : std::sin((total) * 1.7f);
        const float x = 3.0f * weave;
        // The cosine follows the slope of the sine weave, so the nose turns with the sideways
        // drift. The factor 1 - braking brings the yaw to 0 by the stop, which avoids a jump when
        // the other branch takes over.
        const float yaw = t < Timing::finishStop ? 12.0f * std::cos(run * 1.7f) * (1.0f - braking) : 0.0f;
        car->transform().SetPosition({x, 0.0f, z});
        car->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        if (t < Timing::finishStop) {
            // The camera takes up just 0.6 of the weave, so the car visibly swings across the
            // picture instead of staying centred.
            cam.SetPosition({x * 0.6f, 4.2f, z - 9.5f});
            cam.LookAt({x * 0.8f, 1.2f, z + 5.0f});
        } else {
            cam.SetPosition({x, 6.5f, z - 14.0f});
            cam.LookAt({x, 3.5f, z + 2.0f});
        }
    }

    uint32_t done_ = 0;
};

}  // namespace

void BuildEffectsTestScene(const LaunchOptions& options) {
    TestSceneSetup::Open(options, "effects test scene");
    GameObject& cameraObject = TestSceneSetup::OutdoorStage(60.0f, 220.0f);

    BuildTrack();
    std::vector<Ref<GameObject>> wheelTrails, fireTrails;
    GameObject& car = BuildCar(wheelTrails, fireTrails);

    GameObject& driver = GameObject::Create("Effects showcase");
    auto& showcase = driver.AddComponent<EffectsShowcase>();
    // Update uses car, camera and finish without testing them, so all three must be set before the
    // component's first frame.
    showcase.car = &car;
    showcase.camera = &cameraObject;
    showcase.finish = &GameObject::Create("Showcase finish");
    showcase.wheelTrails = std::move(wheelTrails);
    showcase.fireTrails = std::move(fireTrails);
}
