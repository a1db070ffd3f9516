/*
 * Shared base for the physics tests: it starts an engine with a physics world, advances it in
 * whole steps, and builds boxes, bodies, ground and ramps with few arguments. Tests create objects
 * through the helpers, attach a ContactLog to those whose callbacks matter, call Step, and then
 * read the log or the transforms. Objects without a Rigidbody are plain colliders; calling Body on
 * one makes it a simulated body.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

/// Writes down every contact-begin callback its object receives.
class ContactLog : public Component {
public:
    struct Entry {
        bool trigger;
        // Kept as a name, so an entry can still be compared after the other object has been
        // destroyed.
        std::string other;
        Collision collision;
    };
    std::vector<Entry> entries;
    /// Counted outside the component too, for tests that outlive it.
    int* tally = nullptr;

    void OnTriggerEnter(Collider& other) override {
        // A trigger has no contact details, so the Collision stays empty; check the trigger flag
        // before reading it.
        entries.push_back({true, other.gameObject().name, {}});
        if (tally) ++*tally;
    }
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({false, c.gameObject().name, c});
        if (tally) ++*tally;
    }

    int Count(bool trigger, const std::string& other) const {
        int n = 0;
        // Both parts must match, so a trigger and a solid collider with the same name are counted
        // apart.
        for (const auto& e : entries) n += (e.trigger == trigger && e.other == other) ? 1 : 0;
        return n;
    }
};

/// A ramp of `quadsX` x `quadsZ` unit quads (two triangles each) falling along +z
/// at `slopeDegrees`, centred on x = 0 and starting at z = 0, y = 0.
inline MeshHandle MakeRamp(int quadsX, int quadsZ, float slopeDegrees, bool facesDown = false) {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "ramp";
    const float drop = std::tan(slopeDegrees * 3.14159265f / 180.0f);
    const Vec3 up = glm::normalize(Vec3(0.0f, 1.0f, drop));
    for (int z = 0; z <= quadsZ; ++z) {
        for (int x = 0; x <= quadsX; ++x) {
            // Stored row by row with x running fastest, quadsX + 1 vertices to a row. The index
            // helper below depends on this order.
            mesh->positions.push_back({x - quadsX * 0.5f, -drop * z, static_cast<float>(z)});
            mesh->normals.push_back(up);
        }
    }
    // With quadsX = 100 a row holds 101 vertices, so at(1, 2) is 2 * 101 + 1 = 203.
    const auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (quadsX + 1) + x); };
    for (int z = 0; z < quadsZ; ++z) {
        for (int x = 0; x < quadsX; ++x) {
            uint32_t a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
            if (facesDown) {
                // The same two triangles with the opposite winding. Only the indices differ; the
                // stored normals point up in both cases.
                mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
            } else {
                mesh->indices.insert(mesh->indices.end(), {a, c, b, a, d, c});
            }
        }
    }
    return mesh;
}

class PhysicsTest : public ::testing::Test {
protected:
    static EngineConfig Config() {
        EngineConfig c;
        // A fixed seed gives the engine the same random start in each test.
        c.randomSeed = 7;
        return c;
    }

    // Must be declared before world, because members are initialised in order of declaration and
    // world is started on this engine.
    Engine engine{Config()};
    PhysicsWorld& world = PhysicsWorld::Start(engine);

    /// Runs `steps` frames of one physics step each at the current step length.
    void Step(int steps = 1) {
        // One tick of exactly the fixed step length gives one step per frame. Tests that want
        // several steps in a frame call engine.Tick with a longer time.
        for (int i = 0; i < steps; ++i) engine.Tick(engine.clock().fixedDeltaTime);
    }

    // The position is the centre and the size is the full extent, so a unit box at y = 0.5 stands
    // on ground at 0.
    GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f),
                    bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return go;
    }

    Rigidbody& Body(GameObject& go, float mass = 1.0f) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.mass = mass;
        return rb;
    }

    // Here y is the height of the top face: the slab is 1 thick and centred half a unit lower, so
    // y = 0 spans -1 to 0.
    GameObject& Ground(float y = 0.0f) { return Box("Ground", {0.0f, y - 0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}); }
};
