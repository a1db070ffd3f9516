#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RigidMeshGroup.h"
#include "platform/render/SceneCuller.h"
#include "platform/render/Screen.h"
#include "platform/render/StaticBatching.h"
#include "platform/render/Texture.h"

namespace {

class SceneRendering : public ::testing::Test {
protected:
    Engine engine;

    Camera& MakeCamera(const Vec3& position, const char* tag = "MainCamera") {
        GameObject& go = GameObject::Create("Camera");
        go.tag = tag;
        go.transform().SetPosition(position);
        return go.AddComponent<Camera>();
    }
    MeshRenderer& MakeBox(const Vec3& position, MaterialHandle material = Material::Make(Color(1.0f))) {
        GameObject& go = GameObject::Create("Box");
        go.transform().SetPosition(position);
        return go.AddComponent<MeshRenderer>(Primitives::Box(Vec3(1.0f)), std::move(material));
    }
    std::vector<MeshRenderer*> Visible(Camera& camera, const RenderSettings& settings, const Texture* exclude = nullptr) {
        SceneCuller culler;
        culler.Gather(engine.scene());
        std::vector<MeshRenderer*> out;
        for (const DrawItem& item : culler.Cull(camera, 1.0f, settings, exclude)) out.push_back(item.renderer);
        return out;
    }
    static bool Has(const std::vector<MeshRenderer*>& list, const MeshRenderer& r) {
        return std::find(list.begin(), list.end(), &r) != list.end();
    }
};

TEST_F(SceneRendering, CullsByFrustumFarClipFogLayerAndOwnTarget) {
    Camera& camera = MakeCamera(Vec3(0.0f));  // looks along +z
    camera.farClip = 500.0f;
    RenderSettings settings;  // fog on, ends at 260
    MeshRenderer& ahead = MakeBox({0, 0, 10});
    MeshRenderer& behind = MakeBox({0, 0, -10});
    MeshRenderer& farRight = MakeBox({40, 0, 10});  // outside a 60 degree view
    MeshRenderer& edge = MakeBox({6.3f, 0, 10});    // centre just outside the view, a corner inside
    MeshRenderer& pastFog = MakeBox({0, 0, 300});
    MeshRenderer& pastFar = MakeBox({0, 0, 600});
    MeshRenderer& hiddenLayer = MakeBox({0, 0, 12});
    hiddenLayer.gameObject().layer = 5;
    camera.cullingMask = ~(1u << 5);
    auto view = std::make_shared<RenderTexture>(64, 64);
    auto viewMaterial = Material::Make(Color(1.0f), ShadingMode::Unlit);
    viewMaterial->mainTexture = view;
    MeshRenderer& showsView = MakeBox({0, 0, 8}, viewMaterial);
    MeshRenderer& exempt = MakeBox({0, 0, -20});
    exempt.neverCull = true;

    auto visible = Visible(camera, settings, view.get());
    EXPECT_TRUE(Has(visible, ahead));
    EXPECT_TRUE(Has(visible, edge));
    EXPECT_TRUE(Has(visible, exempt));
    EXPECT_FALSE(Has(visible, behind));
    EXPECT_FALSE(Has(visible, farRight));
    EXPECT_FALSE(Has(visible, pastFog));
    EXPECT_FALSE(Has(visible, pastFar));
    EXPECT_FALSE(Has(visible, hiddenLayer));
    EXPECT_FALSE(Has(visible, showsView)) << "a camera never draws the surface that shows its own picture";

    settings.fog = false;  // without fog only the far clip limits the view
    visible = Visible(camera, settings);
    EXPECT_TRUE(Has(visible, pastFog));
    EXPECT_FALSE(Has(visible, pastFar));
    EXPECT_TRUE(Has(visible, showsView));
}

TEST_F(SceneRendering, InactiveDisabledAndEmptyRenderersAreNotGathered) {
    Camera& camera = MakeCamera(Vec3(0.0f));
    RenderSettings settings;
    MeshRenderer& off = MakeBox({0, 0, 10});
    off.SetEnabled(false);
    MeshRenderer& hidden = MakeBox({0, 0, 10});
    hidden.gameObject().SetActive(false);
    MeshRenderer& empty = MakeBox({0, 0, 10});
    empty.mesh = std::make_shared<MeshData>();
    MeshRenderer& none = MakeBox({0, 0, 10});
    none.mesh.reset();
    MeshRenderer& swapped = MakeBox({0, 0, 10});
    swapped.material = Material::Make(Color(1, 0, 0, 1));  // a paint swap at run time is just a new pointer
    const auto visible = Visible(camera, settings);
    EXPECT_EQ(visible.size(), 1u);
    EXPECT_TRUE(Has(visible, swapped));
}

TEST_F(SceneRendering, MovingAnObjectMovesItsBounds) {
    Camera& camera = MakeCamera(Vec3(0.0f));
    RenderSettings settings;
    MeshRenderer& box = MakeBox({0, 0, 10});
    EXPECT_TRUE(Has(Visible(camera, settings), box));
    box.transform().SetPosition({0, 0, -10});
    EXPECT_FALSE(Has(Visible(camera, settings), box));
    // A big scale makes a box behind the camera reach into the view.
    box.transform().SetLocalScale(Vec3(30.0f));
    EXPECT_TRUE(Has(Visible(camera, settings), box));
}

TEST_F(SceneRendering, MainCameraPrefersTheTaggedOneAndNeverATextureCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& textureCamera = MakeCamera(Vec3(0.0f), "Untagged");
    textureCamera.targetTexture = std::make_shared<RenderTexture>(8, 8);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& plain = MakeCamera(Vec3(0.0f), "Untagged");
    EXPECT_EQ(Camera::main(), &plain);
    Camera& tagged = MakeCamera(Vec3(0.0f), "MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &plain);
}

TEST_F(SceneRendering, WorldToScreenPointFollowsTheLeftHandedView) {
    Camera& camera = MakeCamera({0, 0, -10});
    const Vec3 centre = camera.WorldToScreenPoint({0, 0, 0}, 200, 100);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const Vec3 right = camera.WorldToScreenPoint({1, 1, 0}, 200, 100);
    EXPECT_GT(right.x, 100.0f);  // +x is to the right, +y up
    EXPECT_GT(right.y, 50.0f);
    camera.transform().SetEulerAngles({0, 90, 0});  // turned right: now looks along +x
    EXPECT_NEAR(camera.WorldToScreenPoint({5, 0, -10}, 200, 100).x, 100.0f, 1e-3f);
}

TEST_F(SceneRendering, StaticBatchingMergesByMaterialAndCellInTheRootsSpace) {
    GameObject& stage = GameObject::Create("Stage");
    stage.transform().SetPosition({100, 0, 0});
    auto red = Material::Make(Color(1, 0, 0, 1));
    auto blue = Material::Make(Color(0, 0, 1, 1));
    auto add = [&](const Vec3& local, MaterialHandle m, bool isStatic) -> MeshRenderer& {
        GameObject& go = GameObject::Create("Piece", &stage.transform());
        go.transform().SetLocalPosition(local);
        auto& r = go.AddComponent<MeshRenderer>(Primitives::Box(Vec3(2.0f)), std::move(m));
        r.isStatic = isStatic;
        return r;
    };
    MeshRenderer& a = add({0, 0, 0}, red, true);
    MeshRenderer& b = add({0, 0, 10}, red, true);
    MeshRenderer& c = add({0, 0, 5}, blue, true);
    MeshRenderer& far = add({0, 0, 500}, red, true);
    MeshRenderer& moving = add({0, 0, 2}, red, false);
    b.transform().SetLocalScale(Vec3(2.0f));

    EXPECT_EQ(StaticBatching::Combine(stage, 80.0f), 3);  // red near, blue near, red far
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(b.enabled());
    EXPECT_FALSE(c.enabled());
    EXPECT_FALSE(far.enabled());
    EXPECT_TRUE(moving.enabled());

    MeshRenderer* redNear = nullptr;
    for (MeshRenderer* r : stage.GetComponentsInChildren<MeshRenderer>()) {
        if (r->gameObject().name == "StaticBatch" && r->material == red && r->mesh->triangleCount() == 24)
            redNear = r;
    }
    ASSERT_TRUE(redNear);
    EXPECT_EQ(redNear->mesh->positions.size(), 2 * Primitives::Box(Vec3(2.0f))->positions.size());
    Vec3 lo, hi;
    redNear->mesh->Bounds(lo, hi);
    // In the stage's own space: a at 0 (half size 1), b at z 10 scaled twice (half size 2).
    EXPECT_NEAR(lo.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hi.z, 12.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 2.0f, 1e-4f);
    // The merged mesh moves with the stage.
    EXPECT_NEAR(redNear->transform().position().x, 100.0f, 1e-4f);
    // A second pass over the same stage finds nothing left to merge.
    const size_t before = stage.GetComponentsInChildren<MeshRenderer>().size();
    EXPECT_EQ(StaticBatching::Combine(stage, 80.0f), 0);
    EXPECT_EQ(stage.GetComponentsInChildren<MeshRenderer>().size(), before);
    EXPECT_TRUE(redNear->enabled());
}

// Turns its object a little every frame, as a wheel would.
class Spin : public Component {
public:
    void Update() override { transform().Rotate({5.0f, 0.0f, 0.0f}); }
};

/// A small car: a painted body, a cabin, two lamps (unlit), a see-through haze, a
/// wheel that turns on its own, a badge the model keeps apart and a finely rounded dome.
struct ToyCar {
    GameObject* root = nullptr;
    MeshRenderer *body, *cabin, *head, *tail, *haze, *wheel, *badge, *dome;

    ToyCar(const Vec3& at, MaterialHandle paint) {
        static const MaterialHandle glass = Material::Make(Color(0.1f, 0.2f, 0.3f, 1.0f));
        static const MaterialHandle lamp = Material::Make(Color(1.0f, 1.0f, 0.8f, 1.0f), ShadingMode::Unlit);
        static const MaterialHandle smoke = Material::Make(Color(1.0f, 1.0f, 1.0f, 0.5f), ShadingMode::Transparent);
        root = &GameObject::Create("Car");
        root->transform().SetPosition(at);
        root->AddComponent<RigidMeshGroup>();
        static const MeshHandle box = Primitives::Box(Vec3(1.0f));  // one mesh for all, as the game loads them
        auto part = [this](const char* name, const Vec3& local, MaterialHandle m) {
            GameObject& go = GameObject::Create(name, &root->transform());
            go.transform().SetLocalPosition(local);
            return &go.AddComponent<MeshRenderer>(box, std::move(m));
        };
        body = part("Body", {0.0f, 0.5f, 0.0f}, std::move(paint));
        body->transform().SetLocalScale({2.0f, 0.5f, 4.0f});
        cabin = part("Cabin", {0.0f, 1.0f, -0.3f}, glass);
        head = part("Head", {-0.6f, 0.6f, 2.0f}, lamp);
        tail = part("Tail", {-0.6f, 0.6f, -2.0f}, lamp);
        haze = part("Haze", {0.0f, 1.0f, -2.5f}, smoke);
        wheel = part("Wheel", {-1.0f, 0.3f, 1.3f}, glass);
        wheel->gameObject().AddComponent<Spin>();
        badge = part("Badge", {0.0f, 0.8f, 2.0f}, glass);
        root->GetComponent<RigidMeshGroup>()->keepApart.emplace_back(&badge->gameObject());
        dome = part("Dome", {0.0f, 1.6f, -0.3f}, glass);
        static const MeshHandle fine = Primitives::Sphere(0.5f, 24, 16);
        dome->mesh = fine;
    }
    RigidMeshGroup& group() const { return *root->GetComponent<RigidMeshGroup>(); }
    MeshRenderer* Merged(ShadingMode mode) const {
        for (MeshRenderer* r : group().mergedRenderers())
            if (r->material->mode == mode) return r;
        return nullptr;
    }
};

bool HasColour(const MeshData& mesh, const Color& c) { return std::find(mesh.colors.begin(), mesh.colors.end(), c) != mesh.colors.end(); }

TEST_F(SceneRendering, RigidGroupDrawsAModelAsOneMeshPerShadingThatFollowsRepaintsAndMovingParts) {
    Camera& camera = MakeCamera({0.0f, 1.0f, -12.0f});
    const MaterialHandle red = Material::Make(Color(0.9f, 0.1f, 0.1f, 1.0f));
    const MaterialHandle blue = Material::Make(Color(0.1f, 0.2f, 0.9f, 1.0f));
    ToyCar car({0.0f, 0.0f, 0.0f}, red);
    ToyCar twin({4.0f, 0.0f, 0.0f}, red);
    engine.Tick(1.0 / 60.0);

    ASSERT_EQ(car.group().mergedRenderers().size(), 2u) << "one mesh for the lit parts, one for the unlit";
    MeshRenderer* lit = car.Merged(ShadingMode::Lit);
    MeshRenderer* unlit = car.Merged(ShadingMode::Unlit);
    ASSERT_TRUE(lit && unlit);
    EXPECT_EQ(car.group().mergedPartCount(), 4);
    for (MeshRenderer* part : {car.body, car.cabin, car.head, car.tail}) EXPECT_FALSE(part->enabled()) << part->gameObject().name;
    EXPECT_TRUE(car.haze->enabled()) << "see-through parts keep their own far-to-near order";
    EXPECT_TRUE(car.wheel->enabled()) << "a part with a behaviour of its own may move: it stays apart";
    EXPECT_TRUE(car.badge->enabled()) << "kept apart as the model asks";
    ASSERT_GT(car.dome->mesh->positions.size(), static_cast<size_t>(car.group().maxPartVertices));
    EXPECT_TRUE(car.dome->enabled()) << "a big part would be copied into the merged mesh of every look";
    const size_t box = Primitives::Box(Vec3(1.0f))->positions.size();
    EXPECT_EQ(lit->mesh->positions.size(), 2 * box);
    EXPECT_EQ(unlit->mesh->positions.size(), 2 * box);
    // In the model's space, each part where it stands and at its scale; the colours in
    // the vertices, drawn with white.
    Vec3 lo, hi;
    lit->mesh->Bounds(lo, hi);
    EXPECT_NEAR(lo.z, -2.0f, 1e-5f);
    EXPECT_NEAR(hi.z, 2.0f, 1e-5f);
    EXPECT_NEAR(lo.y, 0.25f, 1e-5f);
    EXPECT_NEAR(hi.y, 1.5f, 1e-5f);
    EXPECT_TRUE(HasColour(*lit->mesh, red->color));
    EXPECT_TRUE(HasColour(*lit->mesh, car.cabin->material->color));
    EXPECT_EQ(lit->material->color, Color(1.0f));
    EXPECT_EQ(twin.Merged(ShadingMode::Lit)->mesh.get(), lit->mesh.get()) << "cars of one model and paint share the merged mesh";
    EXPECT_EQ(twin.Merged(ShadingMode::Lit)->material, lit->material);
    // The engine draws the merged meshes and the parts kept apart, never a merged part.
    const auto visible = Visible(camera, RenderSettings{});
    EXPECT_TRUE(Has(visible, *lit));
    EXPECT_TRUE(Has(visible, *unlit));
    EXPECT_TRUE(Has(visible, *car.wheel));
    EXPECT_TRUE(Has(visible, *car.haze));
    EXPECT_FALSE(Has(visible, *car.body));

    // A repaint, as the game makes it on the body's renderer, reaches the merged mesh by
    // the next frame; the twin keeps its paint.
    car.body->material = blue;
    engine.Tick(1.0 / 60.0);
    ASSERT_EQ(car.Merged(ShadingMode::Lit), lit) << "the same renderer takes the new mesh";
    EXPECT_TRUE(HasColour(*lit->mesh, blue->color));
    EXPECT_FALSE(HasColour(*lit->mesh, red->color));
    EXPECT_TRUE(HasColour(*twin.Merged(ShadingMode::Lit)->mesh, red->color));
    EXPECT_FALSE(car.body->enabled());
    twin.body->material = blue;
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(twin.Merged(ShadingMode::Lit)->mesh.get(), lit->mesh.get());

    // A part moved by someone else leaves the merge and draws on its own; a hidden part
    // drops out, and a shading with no part left loses its renderer.
    car.cabin->transform().SetLocalPosition({0.0f, 1.1f, -0.3f});
    engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(car.cabin->enabled());
    EXPECT_EQ(lit->mesh->positions.size(), box);
    EXPECT_EQ(car.group().mergedPartCount(), 3);
    car.head->gameObject().SetActive(false);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(unlit->mesh->positions.size(), box);
    car.tail->gameObject().SetActive(false);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(car.group().mergedRenderers().size(), 1u);
    EXPECT_FALSE(car.tail->enabled()) << "a hidden part stays hidden";
    car.head->gameObject().SetActive(true);
    engine.Tick(1.0 / 60.0);
    ASSERT_NE(car.Merged(ShadingMode::Unlit), nullptr);
    EXPECT_EQ(car.Merged(ShadingMode::Unlit)->mesh->positions.size(), box);
}

// Parts with coarser far meshes: the merged mesh gets a far twin made of them (and of the
// other parts' own meshes), swapped in from the nearest of the parts' far distances.
TEST_F(SceneRendering, RigidGroupMergesAFarMeshFromItsPartsFarMeshes) {
    MakeCamera({0.0f, 1.0f, -12.0f});
    const MaterialHandle red = Material::Make(Color(0.9f, 0.1f, 0.1f, 1.0f));
    const MeshHandle fine = Primitives::Cylinder(0.5f, 0.3f, 10), coarse = Primitives::Cylinder(0.5f, 0.3f, 6);
    auto model = [&](const Vec3& at) {
        ToyCar car(at, red);
        car.body->farMesh = car.body->mesh;  // only its distance matters here
        car.body->farDistance = 30.0f;
        car.cabin->mesh = fine;
        car.cabin->farMesh = coarse;
        car.cabin->farDistance = 20.0f;
        return car;
    };
    ToyCar car = model({0.0f, 0.0f, 0.0f});
    ToyCar twin = model({4.0f, 0.0f, 0.0f});
    engine.Tick(1.0 / 60.0);

    MeshRenderer* lit = car.Merged(ShadingMode::Lit);
    ASSERT_TRUE(lit && lit->farMesh);
    EXPECT_FALSE(car.cabin->enabled()) << "a part with a far mesh is merged like any other";
    EXPECT_FLOAT_EQ(lit->farDistance, 20.0f) << "the nearest distance at which a part turns coarse";
    EXPECT_LT(lit->farMesh->positions.size(), lit->mesh->positions.size());
    EXPECT_EQ(lit->MeshAt(19.0f), lit->mesh);
    EXPECT_EQ(lit->MeshAt(25.0f), lit->farMesh);
    EXPECT_TRUE(HasColour(*lit->farMesh, red->color)) << "the far mesh keeps the parts' colours";
    EXPECT_EQ(twin.Merged(ShadingMode::Lit)->farMesh.get(), lit->farMesh.get()) << "twins share the far mesh too";
    EXPECT_EQ(car.Merged(ShadingMode::Unlit)->farMesh, nullptr) << "no part of the lamps has a far mesh";

    // Taking the far mesh away (as the game does for the player's own car) merges again.
    car.cabin->farMesh.reset();
    car.body->farMesh.reset();
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(car.Merged(ShadingMode::Lit)->farMesh, nullptr);
    EXPECT_NE(twin.Merged(ShadingMode::Lit)->farMesh, nullptr);
}

TEST(ScreenResolution, RequestsAreClampedAndFullSizeRestoresTheWindow) {
    Engine engine;
    Screen::SetWindowSize(1080, 1920);
    EXPECT_FALSE(Screen::isScaled());
    Screen::SetResolution(810, 1440);
    EXPECT_EQ(Screen::width(), 810);
    EXPECT_EQ(Screen::height(), 1440);
    EXPECT_TRUE(Screen::isScaled());
    Screen::SetResolution(540, 960);
    Screen::SetResolution(1080, 1920);  // back to the start size, not a fraction of the last request
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_FALSE(Screen::isScaled());
    Screen::SetResolution(4000, 500);  // wider than the window: clamped to it
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 500);
    Screen::SetResolution(0, -5);  // refused, nothing changes
    EXPECT_EQ(Screen::height(), 500);
    Screen::SetWindowSize(540, 960);  // the window shrinks below the request
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 500);
}

TEST(FrustumTest, SphereTouchingThePlaneCounts) {
    const Mat4 vp = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    const Frustum f(vp);
    EXPECT_TRUE(f.Intersects({0, 0, 50}, 0.1f));
    EXPECT_FALSE(f.Intersects({0, 0, 0}, 0.5f));  // between the eye and the near plane
    EXPECT_TRUE(f.Intersects({0, 0, 0}, 1.01f));
    EXPECT_FALSE(f.Intersects({0, 0, 102}, 1.0f));
    EXPECT_TRUE(f.Intersects({0, 0, 100.5f}, 1.0f));
}

}  // namespace
