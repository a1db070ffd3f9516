// One physics step of a race-sized scene: 9 cars (a dynamic body plus a model moved
// by its transform each), a 30,000-triangle static track, 300 triggers, and the
// contact dispatch. Run: build/bench/bench_PhysicsBench
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kSlope = 10.0f;
constexpr int kQuadsX = 100;
constexpr int kQuadsZ = 150;

float Drop() { return std::tan(kSlope * 3.14159265f / 180.0f); }

MeshHandle Track() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "track";
    const Vec3 up = glm::normalize(Vec3(0.0f, 1.0f, Drop()));
    for (int z = 0; z <= kQuadsZ; ++z) {
        for (int x = 0; x <= kQuadsX; ++x) {
            mesh->positions.push_back({(x - kQuadsX * 0.5f) * 0.2f, -Drop() * z, static_cast<float>(z)});
            mesh->normals.push_back(up);
        }
    }
    for (int z = 0; z < kQuadsZ; ++z) {
        for (int x = 0; x < kQuadsX; ++x) {
            const uint32_t a = z * (kQuadsX + 1) + x, b = a + 1, d = a + kQuadsX + 1, c = d + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, a, d, c});
        }
    }
    return mesh;
}

/// Drives a car down the track the way the race does: the body at a set forward
/// speed while grounded, the model following it every step, back to the top at the end.
class BenchCar : public Component {
public:
    Rigidbody* body = nullptr;
    Transform* model = nullptr;
    float startX = 0.0f;
    void FixedUpdate() override {
        Vec3 p = body->position();
        if (p.z > kQuadsZ - 10.0f) {
            p = {startX, 1.0f, 2.0f};
            body->SetPosition(p);
        }
        if (Physics::Raycast(p, {0.0f, -1.0f, 0.0f}, 1.0f)) {
            const Vec3 v = body->velocity();
            body->SetVelocity({v.x, v.y, 20.0f});
        }
        body->AddForce({std::sin(p.z) * 20.0f, 0.0f, 0.0f});
        model->SetPosition(p - Vec3(0.0f, 0.2f, 0.0f));
    }
};

void BM_RaceStep(benchmark::State& state) {
    Engine engine(EngineConfig{1, 8});
    PhysicsWorld& world = PhysicsWorld::Start(engine);
    GameObject& track = GameObject::Create("Track");
    track.AddComponent<MeshCollider>().SetSharedMesh(Track());
    for (int i = 0; i < 300; ++i) {
        GameObject& t = GameObject::Create("Trigger");
        const float z = 5.0f + (i / 3) * 1.4f;
        t.transform().SetPosition({(i % 3 - 1) * 3.0f, -Drop() * z + 0.5f, z});
        auto& box = t.AddComponent<BoxCollider>();
        box.SetSize({2.0f, 1.0f, 0.5f});
        box.SetIsTrigger(true);
    }
    for (int i = 0; i < 9; ++i) {
        const float x = (i - 4) * 2.0f;
        GameObject& car = GameObject::Create("Car");
        car.transform().SetPosition({x, 1.0f, 2.0f + i});
        car.AddComponent<BoxCollider>().SetSize({1.0f, 0.5f, 2.0f});
        auto& rb = car.AddComponent<Rigidbody>();
        rb.constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
        GameObject& model = GameObject::Create("Model");
        model.AddComponent<BoxCollider>().SetSize({1.2f, 0.6f, 2.2f});
        auto& driver = car.AddComponent<BenchCar>();
        driver.body = &rb;
        driver.model = &model.transform();
        driver.startX = x;
    }
    for (int i = 0; i < 50; ++i) engine.Tick(0.02);  // settle on the track
    for (auto _ : state) engine.Tick(0.02);
    state.counters["objects"] = world.collisionObjectCount();
    // A sanity figure: every car should still be on the track, not through it.
    int onTrack = 0;
    for (BenchCar* car : engine.scene().FindAll<BenchCar>()) {
        const Vec3 p = car->body->position();
        onTrack += (p.y > -Drop() * p.z - 1.0f) ? 1 : 0;
    }
    state.counters["carsOnTrack"] = onTrack;
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
