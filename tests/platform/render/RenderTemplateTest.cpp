/*
 * Checks how render components are read from JSON templates, from text to live objects.
 * Template::Parse resolves the mesh, material and texture paths, Instantiate creates the objects,
 * and the tests read their fields back or compare handles to prove that resources are shared.
 * Failures come in two kinds: a wrong value or mesh reference makes the parse fail with one log
 * line, while a material that is missing or can't be read is replaced by a placeholder and the
 * parse succeeds. The resource root and cache are global, so the fixture sets them up before each
 * test and resets them afterwards.
 */
#include <filesystem>
#include <fstream>

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

class RenderTemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_ASSET_DIR);
        // Keeps a resource loaded by an earlier test from answering for the same path here.
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        // Also undoes the temporary root that the bad material file test sets and leaves in place.
        Resources::SetRoot("assets");
        EngineTest::TearDown();
    }

    // The root must have a child of this name, because the result of Find is dereferenced without
    // a check.
    static GameObject& Child(GameObject& root, const char* name) { return root.transform().Find(name)->gameObject(); }
};

TEST_F(RenderTemplateTest, AStageTemplateSetsCameraLightSkyRenderersAndAColliderOnAPrimitive) {
    // Covers both ways to list components: Ramp uses an array whose entries carry a "type", the
    // other children an object keyed by type name. Colours likewise appear as number arrays and as
    // hex strings, and Ball's material is written inline where Crate's is a path.
    auto stage = Template::Parse(R"({
        "name": "Stage",
        "children": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 4, -12],
             "components": {"Camera": {"fieldOfView": 50, "nearClip": 0.5, "farClip": 400,
                                       "clear": "SolidColor", "clearColor": "#102030", "cullingMask": 4294967295}}},
            {"name": "Sun", "rotation": [50, 30, 0],
             "components": {"Light": {"intensity": 0.8, "color": [1, 0.9, 0.8], "groundColor": "#403020"}}},
            {"name": "Sky", "components": {"RenderSettings": {"fog": true, "fogStart": 40, "fogEnd": 180,
                                                              "skyTop": "#2060f0", "fogColor": "#b0d0f0"}}},
            {"name": "Crate", "scale": [2, 1, 3],
             "components": {"MeshRenderer": {"mesh": "Primitive/Box", "material": "Materials/Red", "isStatic": true}}},
            {"name": "Ball",
             "components": {"MeshRenderer": {"mesh": "Primitive/Sphere?segments=16&rings=10",
                                             "material": {"color": "#ffffff80", "mode": "Transparent",
                                                          "mainTexture": "Sprites/UI", "doubleSided": true, "fog": false}}}},
            {"name": "Ramp",
             "components": [{"type": "MeshRenderer", "mesh": "Primitive/Wedge", "material": "Materials/Red"},
                            {"type": "MeshCollider", "sharedMesh": "Primitive/Wedge"},
                            {"type": "BlobShadow", "halfSize": [0.8, 1.5], "opacity": 0.3}]}
        ]})",
                                 "Stage.json");
    ASSERT_TRUE(stage);
    GameObject* root = stage->Instantiate();
    ASSERT_NE(root, nullptr);

    auto* cam = Child(*root, "Cam").GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(cam->farClip, 400.0f);
    EXPECT_EQ(cam->clear, CameraClear::SolidColor);
    EXPECT_NEAR(cam->clearColor.b, 0x30 / 255.0f, 1e-6f);
    // The JSON number 4294967295 is 2^32 - 1, every layer bit set. It fits neither a signed 32-bit
    // integer nor, exactly, a float, so this fails if the value is narrowed on the way.
    EXPECT_EQ(cam->cullingMask, 0xffffffffu);
    EXPECT_EQ(Camera::main(), cam);

    auto* sun = Child(*root, "Sun").GetComponent<Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->intensity, 0.8f);
    EXPECT_NEAR(sun->groundColor.r, 0x40 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogEnd, 180.0f) << "the scene's settings are the ones in force";

    auto* crate = Child(*root, "Crate").GetComponent<MeshRenderer>();
    ASSERT_TRUE(crate && crate->mesh && crate->material);
    EXPECT_TRUE(crate->isStatic);
    EXPECT_EQ(crate->material->mode, ShadingMode::Lit);
    EXPECT_EQ(crate->material->name, "Red");
    Vec3 lo, hi;
    // Bounds are in the mesh's own space, so the crate's x scale of 2 must not show: the width is
    // 1, not 2.
    crate->mesh->Bounds(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-5f) << "primitives are unit-sized; the object's scale sizes them";

    auto* ball = Child(*root, "Ball").GetComponent<MeshRenderer>();
    ASSERT_TRUE(ball && ball->material);
    EXPECT_EQ(ball->material->mode, ShadingMode::Transparent);
    // The last two of the eight hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(ball->material->color.a, 0x80 / 255.0f, 1e-6f);
    EXPECT_TRUE(ball->material->doubleSided);
    EXPECT_FALSE(ball->material->fog);
    // Compares handles, not pixels: the template must hold the very texture the cache hands out
    // for this path.
    EXPECT_EQ(ball->material->mainTexture, Resources::Load<Texture>("Sprites/UI"));
    EXPECT_EQ(ball->mesh, MeshLibrary::Find("Primitive/Sphere?segments=16&rings=10"));

    GameObject& ramp = Child(*root, "Ramp");
    auto* rampRenderer = ramp.GetComponent<MeshRenderer>();
    auto* collider = ramp.GetComponent<MeshCollider>();
    ASSERT_TRUE(rampRenderer && collider);
    EXPECT_EQ(collider->sharedMesh(), rampRenderer->mesh) << "renderer and collider share the one cached mesh";
    EXPECT_GT(collider->sharedMesh()->triangleCount(), 0u);
    EXPECT_EQ(rampRenderer->material, crate->material) << "one material path is one shared material";
    EXPECT_FLOAT_EQ(ramp.GetComponent<BlobShadow>()->opacity, 0.3f);
}

TEST_F(RenderTemplateTest, CopiesShareMaterialsAndASwapOnOneLeavesTheOthers) {
    auto car = Template::Parse(
        R"({"components": {"MeshRenderer": {"mesh": "Primitive/RoundedBox", "material": {"color": "#00ff00"}}},
            "children": [{"name": "Body", "components": {"MeshRenderer": {"mesh": "Primitive/Box",
                                                                          "material": "Materials/Red"}}}]})",
        "Car.json");
    ASSERT_TRUE(car);
    GameObject* a = car->Instantiate();
    GameObject* b = car->Instantiate();
    ASSERT_TRUE(a && b);
    auto* aTrim = a->GetComponent<MeshRenderer>();
    auto* bTrim = b->GetComponent<MeshRenderer>();
    EXPECT_EQ(aTrim->material, bTrim->material) << "an inline material is made once per template";
    auto* aBody = Child(*a, "Body").GetComponent<MeshRenderer>();
    auto* bBody = Child(*b, "Body").GetComponent<MeshRenderer>();
    EXPECT_EQ(aBody->material, bBody->material);

    // Keeps a handle to the shared material, since the next line replaces the one in aBody.
    const auto red = aBody->material;
    // Assigning a new handle changes this renderer only. Writing to aBody->material->color instead
    // would repaint every object that shares the material.
    aBody->material = Material::Make(Color(0, 0, 1, 1));  // a new paint on one car
    EXPECT_EQ(bBody->material, red);
    EXPECT_EQ(Resources::Load<Material>("Materials/Red"), red);
    // 0x2a is the blue channel of the game's own Materials/Red asset, so a change of that colour
    // has to be repeated here. The new paint has a blue of 1, which would show up at once if it
    // had leaked into the shared material.
    EXPECT_FLOAT_EQ(red->color.b, 0x2a / 255.0f) << "the shared material itself is untouched";
}

TEST_F(RenderTemplateTest, PrimitiveNamesAndParameters) {
    struct Case {
        const char* path;
        bool found;
    };
    // The misses go wrong at different points of the name: the shape (unknown, wrong case, empty),
    // the parameter's key (unknown to that shape, empty) or its value (empty, trailing characters
    // as in 12x, not a number). A bad parameter makes the whole lookup fail instead of falling
    // back to a default.
    const Case cases[] = {
        {"Primitive/Box", true},           {"Primitive/RoundedBox?radius=0.2&segments=3", true},
        {"Primitive/Cylinder", true},      {"Primitive/Cone?segments=5", true},
        {"Primitive/Plane?divisions=4", true}, {"Primitive/Torus?tube=0.05", true},
        {"Primitive/Quad", true},          {"Primitive/Disc", true},
        {"Primitive/Blob", false},         {"Primitive/box", false},
        {"Primitive/", false},             {"Primitive/Box?size=2", false},
        {"Primitive/Sphere?segments=", false}, {"Primitive/Sphere?segments=12x", false},
        {"Primitive/Sphere?segments=nan", false}, {"Primitive/Cylinder?=3", false},
        {"Meshes/NoSuchMesh", false},      {"../Primitive/Box", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeshLibrary::Find(c.path) != nullptr, c.found) << c.path;
    }
    EXPECT_EQ(MeshLibrary::Find("Primitive/Cone?segments=5"), MeshLibrary::Find("Primitive/Cone?segments=5"));
    // The parameters are part of a mesh's identity. If the cache ignored them, a caller asking for
    // the default cone could be handed the one with five segments.
    EXPECT_NE(MeshLibrary::Find("Primitive/Cone?segments=5"), MeshLibrary::Find("Primitive/Cone"));
    // Absurd counts are held to a sane range instead of building millions of triangles.
    EXPECT_LT(MeshLibrary::Find("Primitive/Sphere?segments=100000&rings=100000")->triangleCount(), 10000u);
}

TEST_F(RenderTemplateTest, BrokenReferencesAreOneLineNamingFileAndPlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The expected text is whatever helps to find the mistake: the bad path, the place in the
    // JSON, the unknown key or the list of accepted words. A misspelt key such as "colour" must
    // fail the parse, not be skipped.
    const Case cases[] = {
        {R"({"components": {"MeshRenderer": {"mesh": "Primitive/Blob"}}})", "Primitive/Blob"},
        {R"({"components": {"MeshCollider": {"sharedMesh": "Primitive/Blob"}}})", "/components/MeshCollider/sharedMesh"},
        {R"({"components": {"MeshRenderer": {"material": {"colour": "#ff0000"}}}})", "colour"},
        {R"({"components": {"MeshRenderer": {"material": {"mode": "Shiny"}}}})", "Lit, Unlit, Transparent"},
        {R"({"components": {"MeshRenderer": {"material": {"mainTexture": "Textures/None"}}}})", "Textures/None"},
        {R"({"components": {"MeshRenderer": {"material": 3}}})", "/components/MeshRenderer/material"},
        {R"({"components": {"Camera": {"clear": "Sometimes"}}})", "Sky, SolidColor, DepthOnly"},
        {R"({"components": {"Camera": {"cullingMask": -1}}})", "out of range"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the counts below to that row's parse.
        LogCapture log;
        EXPECT_FALSE(Template::Parse(c.json, "Broken.json")) << c.json;
        // Exactly one line may name the file, so a follow-up message from an outer level of the
        // parser would fail here too.
        EXPECT_EQ(log.Count("Broken.json"), 1) << c.json;
        EXPECT_TRUE(log.Contains(c.expected)) << c.json;
    }
}

TEST_F(RenderTemplateTest, AMissingMaterialIsThePlaceholderWithOneLineAndTheTemplateLoads) {
    Resources::ClearCache();
    LogCapture log;
    auto tpl = Template::Parse(R"({"components": {"MeshRenderer": {"material": "Materials/NoSuchPaint"}}})", "Car.json");
    ASSERT_TRUE(tpl);
    EXPECT_EQ(log.Count("Car.json: /components/MeshRenderer/material: no Material at 'Materials/NoSuchPaint'; "
                        "a placeholder stands in"),
              1);
    GameObject* copy = tpl->Instantiate();
    ASSERT_NE(copy, nullptr);
    // The placeholder is one shared material, so comparing handles is enough.
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material, Material::Placeholder());
    // Named again by another template (every car names the same paint): said once in all.
    EXPECT_TRUE(Template::Parse(R"({"components": {"MeshRenderer": {"material": "Materials/NoSuchPaint"}}})", "Van.json"));
    // The capture spans both parses: Car.json produced the one line, and Van.json must add none
    // although it loads as well.
    EXPECT_EQ(log.Count("NoSuchPaint"), 1);
}

TEST_F(RenderTemplateTest, ABadMaterialFileIsReportedByNameAndTheTemplateNamingItGetsThePlaceholder) {
    const auto dir = std::filesystem::temp_directory_path() / "render_template_test";
    // Must come before the writes, because ofstream does not create missing directories.
    std::filesystem::create_directories(dir / "Materials");
    // Three kinds of bad file: JSON that breaks off inside a string, a valid object with an
    // unknown key, and valid JSON that isn't an object. Each stream is a temporary, so its file is
    // flushed and closed at the end of its own statement, before anything loads it.
    std::ofstream(dir / "Materials/Cut.mat.json") << R"({"color": "#ff00)";
    std::ofstream(dir / "Materials/Odd.mat.json") << R"({"color": "#ff0000", "shine": 2})";
    std::ofstream(dir / "Materials/List.mat.json") << R"([1, 2])";
    Resources::SetRoot(dir.string());
    const char* names[] = {"Cut", "Odd", "List"};
    for (const char* name : names) {
        LogCapture log;
        const std::string path = std::string("Materials/") + name;
        // A direct load returns null; the placeholder comes in only when a template names the
        // material.
        EXPECT_FALSE(Resources::Load<Material>(path)) << name;
        EXPECT_TRUE(log.Contains(path + ".mat.json")) << name;
        EXPECT_TRUE(Template::Parse(R"({"components": {"MeshRenderer": {"material": ")" + path + R"("}}})",
                                    "Uses.json"))
            << name;
        EXPECT_EQ(log.Count("Uses.json"), 1) << name;
        // The capture also covers the direct load above, so that load must not mention a
        // placeholder itself.
        EXPECT_EQ(log.Count("placeholder"), 1) << name;
    }
    // The loop uses EXPECT, which does not leave the test, so the directory is removed even after
    // a failed check.
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTemplateTest, TheStartSceneShowsSkyAndFogThroughAMainCamera) {
    LogCapture log;
    auto scene = Resources::Load<Template>("Scenes/Main");
    ASSERT_TRUE(scene);
    // The camera and the render settings read below come from the scene's objects, so it has to be
    // instantiated first.
    ASSERT_NE(scene->Instantiate(), nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->gameObject().CompareTag("MainCamera"));
    EXPECT_EQ(cam->clear, CameraClear::Sky);
    const RenderSettings& sky = RenderSettings::Current();
    EXPECT_TRUE(sky.fog);
    EXPECT_LT(sky.fogStart, sky.fogEnd);
    EXPECT_LE(sky.fogEnd, cam->farClip) << "what the fog hides is culled before the far plane cuts it";
    // The capture began before the load, so errors from parsing, resolving and instantiating all
    // count. Lines of other levels are allowed.
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
