/*
 * Exercises templates: JSON text is parsed into a template, and each Instantiate builds a separate
 * tree of game objects from it. The components registered here give the parser fields of many
 * kinds to fill, from numbers to references and assets. The fixture points the resource root at a
 * temporary folder, so tests that load by path write their files first. Failure tests capture the
 * log and check for a null result, the wording of the error and, in several cases, an unchanged
 * object count.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data/AudioClip.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"

namespace {

// The gap in the values matters: the number 2 in JSON has to be taken as the enumerator's value,
// since there is no third enumerator for it to index.
enum class Mode { Calm = 0, Wild = 2 };

struct FakeMesh {
    std::string name;
};
// SetUp registers no resolver for this type, so a field that gives a path for it must be refused
// with an error.
struct Unloadable {};

// Collects a line for each Gadget that wakes, in waking order. The list is static and outlives a
// single test, so SetUp clears it.
std::vector<std::string>& Woken() {
    static std::vector<std::string> woken;
    return woken;
}

// Holds one member for each kind of value under test. The defaults differ from the values in kCar,
// so a field that was skipped shows up as a failed comparison.
struct Gadget : Component {
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    Vec3 offset{0.0f};
    Color tint{0.0f};
    Mode mode = Mode::Calm;
    std::vector<int> list;
    std::vector<Vec2> points;
    Ref<GameObject> target;
    Ref<Gadget> buddy;
    std::vector<Ref<GameObject>> targets;
    std::shared_ptr<TextAsset> text;
    std::shared_ptr<Template> prefab;
    std::shared_ptr<FakeMesh> mesh;
    std::shared_ptr<Unloadable> unloadable;

    void Awake() override {
        // References are in place before anything of the copy wakes.
        Woken().push_back(gameObject().name + (target ? "->" + target->name : ""));
    }
};

struct Marker : Component {};
struct SpecialGadget : Gadget {};

}  // namespace

// Stands at global scope, between the two unnamed namespaces. The strings are the keys that JSON
// and SetField use and that error paths repeat, so renaming one means changing the test data too.
GAME_COMPONENT(Gadget, field("count", &Gadget::count), field("speed", &Gadget::speed), field("on", &Gadget::on),
               field("label", &Gadget::label), field("offset", &Gadget::offset), field("tint", &Gadget::tint),
               field("mode", &Gadget::mode), field("list", &Gadget::list), field("points", &Gadget::points),
               field("target", &Gadget::target), field("buddy", &Gadget::buddy), field("targets", &Gadget::targets),
               field("text", &Gadget::text), field("prefab", &Gadget::prefab), field("mesh", &Gadget::mesh),
               field("unloadable", &Gadget::unloadable));
GAME_COMPONENT(Marker);
// Because count is declared in Gadget, &SpecialGadget::count has the type int Gadget::*.
// Registration therefore has to accept a member of a base class.
GAME_COMPONENT(SpecialGadget, field("count", &SpecialGadget::count));

namespace {

class TemplateTest : public ::testing::Test {
protected:
    // The process id and the test name keep runs side by side out of each other's files, and a
    // folder left by an earlier run is emptied first. The name of a parameterised test contains a
    // slash, so the path can be several folders deep.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("template_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Resources::SetRoot(dir_.string());
        Woken().clear();
        // Knows just the paths under "Meshes/" and needs no file for them. A null result for other
        // paths is what leads to the "no FakeMesh at" error.
        AssetResolvers::Register<FakeMesh>([](const std::string& path) {
            return path.starts_with("Meshes/") ? std::make_shared<FakeMesh>(FakeMesh{path}) : nullptr;
        });
    }
    // The resolver and the resource root are set through static calls and would carry over into
    // the next test, so both are put back here.
    void TearDown() override {
        AssetResolvers::Unregister<FakeMesh>();
        Resources::SetRoot("assets");
        std::filesystem::remove_all(dir_);
    }
    // Takes a path relative to the test folder and creates its parent folders. The stream is a
    // temporary, so the file is flushed and closed when the statement ends and can be loaded
    // straight away.
    void Write(const std::string& path, const std::string& text) {
        const auto file = dir_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A fresh fixture is built for each test, so every test starts with its own engine, which
    // stays alive through SetUp and TearDown.
    Engine engine_;
    std::filesystem::path dir_;
};

// Uses both ways to list components: an object keyed by type, and an array with "type" entries,
// which lets Wheel carry two Markers. Body's own Gadget targets "Body", which resolves since paths
// start at the template's root and not at the object holding the field.
constexpr const char* kCar = R"({
  "name": "Car", "tag": "Player", "layer": 3,
  "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": {
    "Gadget": { "count": 7, "speed": 2.5, "on": true, "label": "hi", "offset": [1, 0, -1],
                "tint": "#ff800080", "mode": 2, "list": [1, 2, 3], "points": [[0, 1], [2, 3]],
                "target": "Body/Wheel", "buddy": "Body", "targets": ["Body", "", "Body/Wheel"],
                "mesh": "Meshes/Car" }
  },
  "children": [
    { "name": "Body", "position": [0, 1, 0], "active": false,
      "components": { "Gadget": { "target": "Body" } },
      "children": [ { "name": "Wheel", "layer": 4, "components": [ { "type": "Marker" }, { "type": "Marker" } ] } ] }
  ]
})";

TEST_F(TemplateTest, CopyCarriesHierarchyPoseAndEveryKindOfField) {
    auto tpl = Template::Parse(kCar, "Car.json");
    ASSERT_TRUE(tpl);
    GameObject* car = tpl->Instantiate();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, "Car");
    EXPECT_EQ(car->tag, "Player");
    EXPECT_EQ(car->layer, 3);
    EXPECT_TRUE(car->activeInHierarchy());
    EXPECT_NEAR(car->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(car->transform().lossyScale().z, 2.0f, 1e-5f);

    Gadget* g = car->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 7);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->label, "hi");
    EXPECT_EQ(g->offset, Vec3(1, 0, -1));
    // The colour is written as red, green, blue, alpha: in #ff800080 the second and fourth bytes
    // are 80 hex, or 128, giving 128/255, about 0.502.
    EXPECT_NEAR(g->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(g->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(g->mode, Mode::Wild);
    EXPECT_EQ(g->list, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(g->points.size(), 2u);
    EXPECT_EQ(g->points[1], Vec2(2, 3));
    ASSERT_TRUE(g->mesh);
    EXPECT_EQ(g->mesh->name, "Meshes/Car");

    Transform* body = car->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    // Body is inactive, and finding it and its child by name must work all the same.
    EXPECT_FALSE(body->gameObject().activeSelf());
    Transform* wheel = body->Find("Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->gameObject().layer, 4);
    EXPECT_EQ(wheel->gameObject().GetComponents<Marker>().size(), 2u);

    // References name objects of this copy, found by path from its root.
    EXPECT_EQ(g->target.Get(), &wheel->gameObject());
    EXPECT_EQ(g->buddy.Get(), body->gameObject().GetComponent<Gadget>());
    // The middle entry of the list is an empty path, which names the root itself, so it must give
    // the car and not a null reference.
    ASSERT_EQ(g->targets.size(), 3u);
    EXPECT_EQ(g->targets[0].Get(), &body->gameObject());
    EXPECT_EQ(g->targets[1].Get(), car);
    EXPECT_EQ(g->targets[2].Get(), &wheel->gameObject());
}

TEST_F(TemplateTest, UnderAParentTheLocalPoseIsKept) {
    auto tpl = Template::Parse(R"({"name": "Child", "position": [1, 0, 0], "scale": [3, 3, 3]})", "Child.json");
    ASSERT_TRUE(tpl);
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition(Vec3(10, 0, 0));
    parent.transform().SetLocalScale(Vec3(2, 2, 2));
    GameObject* copy = tpl->Instantiate(&parent.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &parent.transform());
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(copy->transform().localScale(), Vec3(3, 3, 3));
    // The parent stands at x = 10 with a scale of 2, so a local x of 1 lands at 10 + 2 * 1 = 12.
    EXPECT_NEAR(copy->transform().position().x, 12.0f, 1e-5f);
}

TEST_F(TemplateTest, EachCopyRefersToItsOwnObjects) {
    auto tpl = Template::Parse(kCar, "Car.json");
    ASSERT_TRUE(tpl);
    GameObject* first = tpl->Instantiate();
    GameObject* second = tpl->Instantiate();
    ASSERT_NE(first, second);
    // Both copies come from one template. Had the references been resolved once and shared, the
    // second copy's target would lie under the first copy's root.
    EXPECT_TRUE(first->GetComponent<Gadget>()->target->transform().IsChildOf(first->transform()));
    EXPECT_TRUE(second->GetComponent<Gadget>()->target->transform().IsChildOf(second->transform()));
}

TEST_F(TemplateTest, InactiveCopyWakesOnFirstActivationWithReferencesInPlace) {
    auto tpl = Template::Parse(
        R"({"name": "Root", "components": {"Gadget": {"target": "Kid"}},
            "children": [{"name": "Kid", "components": {"Gadget": {"target": ""}}}]})",
        "Root.json");
    ASSERT_TRUE(tpl);
    // The second argument makes the copy inactive. It must then stay asleep through a whole tick,
    // until SetActive below.
    GameObject* copy = tpl->Instantiate(nullptr, false);
    ASSERT_NE(copy, nullptr);
    engine_.Tick(0.02);
    EXPECT_TRUE(Woken().empty());
    EXPECT_FALSE(copy->activeSelf());
    copy->SetActive(true);
    // The parent wakes before the child, yet its line already names Kid, so references were set on
    // the whole tree before the first Awake. Kid's empty path leads to Root.
    EXPECT_EQ(Woken(), (std::vector<std::string>{"Root->Kid", "Kid->Root"}));
}

TEST_F(TemplateTest, ChangesToTheSharedTemplateShowInLaterCopies) {
    Write("Prefabs/Box.json", R"({"components": {"Gadget": {"count": 1}}})");
    auto tpl = Resources::Load<Template>("Prefabs/Box");
    ASSERT_TRUE(tpl);
    // A second load gives the same shared template and not a new parse, which is why the edits
    // below reach later loads of this path.
    EXPECT_EQ(Resources::Load<Template>("Prefabs/Box"), tpl);
    GameObject* before = tpl->Instantiate();
    EXPECT_EQ(before->name, "Box");  // an unnamed root takes the file's name

    tpl->root.name = "Crate";
    tpl->root.position = Vec3(0, 5, 0);
    // SetField takes the value as JSON text, so a number is passed as "9" while a string needs its
    // own quotes inside the C++ string.
    ASSERT_TRUE(tpl->root.FindComponent("Gadget")->SetField("count", "9"));
    ASSERT_NE(tpl->root.AddComponent("Marker"), nullptr);

    GameObject* after = Resources::Load<Template>("Prefabs/Box")->Instantiate();
    EXPECT_EQ(after->name, "Crate");
    EXPECT_EQ(after->transform().position(), Vec3(0, 5, 0));
    EXPECT_EQ(after->GetComponent<Gadget>()->count, 9);
    EXPECT_NE(after->GetComponent<Marker>(), nullptr);
    // A copy made earlier holds its own values, so editing the template must not reach back into
    // it.
    EXPECT_EQ(before->GetComponent<Gadget>()->count, 1);
    EXPECT_EQ(before->GetComponent<Marker>(), nullptr);
}

TEST_F(TemplateTest, AChangeThatBreaksAReferenceMakesNoCopyAtAll) {
    auto tpl = Template::Parse(R"({"children": [{"name": "A"}]})", "Mutable.json");
    ASSERT_TRUE(tpl);
    TemplateComponent* gadget = tpl->root.AddComponent("Gadget");
    ASSERT_NE(gadget, nullptr);
    // SetField accepts the path although nothing stands there, because the tree may still change.
    // The reference is looked up when a copy is made.
    ASSERT_TRUE(gadget->SetField("target", R"("A/Missing")"));
    const size_t objectsBefore = engine_.scene().objectCount();
    LogCapture log;
    EXPECT_EQ(tpl->Instantiate(), nullptr);
    // An equal object count shows that the failed copy left no half-built objects in the scene.
    EXPECT_EQ(engine_.scene().objectCount(), objectsBefore);
    EXPECT_EQ(log.Count("Mutable.json: /components/0/target: no object at 'A/Missing'"), 1);

    LogCapture badField;
    // The first value is valid JSON of the wrong type and the second names a field that was not
    // registered. Both are refused with a logged reason and a false result.
    EXPECT_FALSE(gadget->SetField("count", R"("seven")"));
    EXPECT_FALSE(gadget->SetField("nope", "1"));
    EXPECT_TRUE(badField.Contains("expected a whole number"));
    EXPECT_TRUE(badField.Contains("unknown field 'nope' of Gadget"));
}

// One row of the table below: a broken template and the exact error that loading it must log.
struct BrokenCase {
    const char* json;
    const char* message;  // the one error line, without the file name
};

// Adds the test parameter to the ordinary fixture, so each broken case gets its own folder, engine
// and resolver.
class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(TemplateErrorTest, FailsWithOneMessageNamingFileAndPlace) {
    Write("Prefabs/UI/Shop.json", GetParam().json);
    const size_t objectsBefore = engine_.scene().objectCount();
    LogCapture log;
    EXPECT_EQ(Resources::Load<Template>("Prefabs/UI/Shop"), nullptr);
    // Exactly one line is allowed, so a single mistake must not set off a trail of follow-on
    // errors. The ASSERT also guards the indexing below.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, std::string("Prefabs/UI/Shop.json: ") + GetParam().message);
    EXPECT_EQ(engine_.scene().objectCount(), objectsBefore);
}

// Each message starts with the path to the faulty value, and list positions count from 0, so
// /children/2 is the third child. Several cases sit just past a limit: layer 32 where 31 is the
// highest, and 3000000000, which is above the largest 32-bit int, 2147483647. In the first case
// the text has 17 characters, so the parser meets the end at column 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        BrokenCase{R"({"name": "Shop", )",
                   "malformed JSON: parse error at line 1, column 18: syntax error while parsing object key - "
                   "unexpected end of input; expected string literal"},
        BrokenCase{R"({"position": [1e999, 0, 0]})", "malformed JSON: number overflow parsing '1e999'"},
        BrokenCase{"[1, 2]", "/: expected an object"},
        BrokenCase{R"({"children": [{}, {}, {"components": {"NoSuchWidget": {}}}]})",
                   "/children/2/components/NoSuchWidget: unknown component type 'NoSuchWidget'"},
        BrokenCase{R"({"components": {"Gadget": {"colour": "#ffffff"}}})",
                   "/components/Gadget/colour: unknown field 'colour' of Gadget"},
        BrokenCase{R"({"children": [{}, {}, {"components": {"Gadget": {"tint": "red"}}}]})",
                   "/children/2/components/Gadget/tint: expected a colour"},
        BrokenCase{R"({"components": {"Gadget": {"tint": "#12345"}}})", "/components/Gadget/tint: expected a colour"},
        BrokenCase{R"({"components": {"Gadget": {"count": 1.5}}})", "/components/Gadget/count: expected a whole number"},
        BrokenCase{R"({"components": {"Gadget": {"count": 3000000000}}})",
                   "/components/Gadget/count: number out of range"},
        BrokenCase{R"({"components": {"Gadget": {"on": 1}}})", "/components/Gadget/on: expected true or false"},
        BrokenCase{R"({"components": {"Gadget": {"list": [1, "2"]}}})",
                   "/components/Gadget/list/1: expected a whole number"},
        BrokenCase{R"({"components": {"Gadget": {"offset": [1, 2]}}})", "/components/Gadget/offset: expected 3 numbers"},
        BrokenCase{R"({"components": {"Gadget": {"target": "Body/Wheel"}}})",
                   "/components/Gadget/target: no object at 'Body/Wheel' in this template"},
        BrokenCase{R"({"components": {"Gadget": {"buddy": "Kid"}}, "children": [{"name": "Kid"}]})",
                   "/components/Gadget/buddy: the object at 'Kid' has no Gadget"},
        BrokenCase{R"({"components": {"Gadget": {"text": "Missing/Text"}}})",
                   "/components/Gadget/text: no TextAsset at 'Missing/Text'"},
        BrokenCase{R"({"components": {"Gadget": {"mesh": "Elsewhere/Car"}}})",
                   "/components/Gadget/mesh: no FakeMesh at 'Elsewhere/Car'"},
        BrokenCase{R"({"components": {"Gadget": {"unloadable": "X"}}})",
                   "/components/Gadget/unloadable: nothing can load a Unloadable from a path"},
        BrokenCase{R"({"components": [{"count": 1}]})",
                   "/components/0: expected an object with its component class in \"type\""},
        BrokenCase{R"({"layer": 32})", "/layer: expected a layer number from 0 to 31"},
        BrokenCase{R"({"children": [{"nmae": "Typo"}]})", "/children/0/nmae: unknown key 'nmae'"},
        BrokenCase{R"({"children": {"name": "NotAList"}})", "/children: expected an array of objects"}));

TEST_F(TemplateTest, ReferencedTemplatesAndResourcesLoadByPath) {
    Write("Prefabs/Wheel.json", R"({"components": {"Marker": {}}})");
    Write("Texts/Hello.txt", "hello");
    Write("Prefabs/Car.json", R"({"components": {"Gadget": {"prefab": "Prefabs/Wheel", "text": "Texts/Hello"}}})");
    // Loading the car also loads the wheel template and the text its fields name. Paths are
    // written without the file extension.
    auto car = Resources::Load<Template>("Prefabs/Car");
    ASSERT_TRUE(car);
    GameObject* copy = car->Instantiate();
    Gadget* g = copy->GetComponent<Gadget>();
    // Compares pointers: the field must hold the same shared template that a direct load returns,
    // not a second parse of the file.
    EXPECT_EQ(g->prefab, Resources::Load<Template>("Prefabs/Wheel"));
    ASSERT_TRUE(g->text);
    EXPECT_EQ(g->text->text, "hello");
    // Typed results: a template is not an audio clip.
    EXPECT_EQ(Resources::Load<AudioClip>("Prefabs/Car"), nullptr);
}

TEST_F(TemplateTest, ATemplateThatRefersBackToItselfFailsInsteadOfLooping) {
    Write("Prefabs/A.json", R"({"components": {"Gadget": {"prefab": "Prefabs/B"}}})");
    Write("Prefabs/B.json", R"({"components": {"Gadget": {"prefab": "Prefabs/A"}}})");
    LogCapture log;
    // Loading A needs B, and B needs A, which is still being loaded. That inner load is refused,
    // so B fails, and then A fails because its prefab could not be loaded; the two messages below
    // follow that chain.
    EXPECT_EQ(Resources::Load<Template>("Prefabs/A"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/A.json: refers back to itself"));
    EXPECT_TRUE(log.Contains("Prefabs/A.json: /components/Gadget/prefab: no Template at 'Prefabs/B'"));
}

TEST_F(TemplateTest, FieldsOfABaseClassAndDerivedReferencesWork) {
    auto tpl = Template::Parse(
        R"({"components": {"Gadget": {"buddy": "Special"}},
            "children": [{"name": "Special", "components": {"SpecialGadget": {"count": 4}}}]})",
        "Derived.json");
    ASSERT_TRUE(tpl);
    GameObject* copy = tpl->Instantiate();
    ASSERT_NE(copy, nullptr);
    // The field is a Ref<Gadget>, while the object at "Special" holds a SpecialGadget alone. The
    // lookup must accept a derived class, and the cast confirms which one was found.
    Gadget* buddy = copy->GetComponent<Gadget>()->buddy.Get();
    ASSERT_NE(dynamic_cast<SpecialGadget*>(buddy), nullptr);
    EXPECT_EQ(buddy->count, 4);
}

TEST_F(TemplateTest, AHugeKeyIsCutInItsErrorLine) {
    // The key is 1,048,576 characters long. It is tried at the top level and again inside "rect",
    // since an unknown key can be reported from either place.
    const std::string key(1 << 20, 'k');
    for (const std::string& text : {"{\"" + key + "\": 1}", "{\"rect\": {\"" + key + "\": [0, 0]}}"}) {
        LogCapture log;
        EXPECT_EQ(Template::Parse(text, "Huge.json"), nullptr);
        ASSERT_EQ(log.Count("Huge.json"), 1);
        // The bound covers the whole line, file name and wording included, so the key may appear
        // only in shortened form.
        EXPECT_LT(log.lines().back().text.size(), 600u);
        EXPECT_TRUE(log.Contains("bytes)")) << "says how long it was";
    }
}

TEST_F(TemplateTest, TooDeepAHierarchyIsRefusedNotOverflowed) {
    std::string deep;
    // Each round opens an object and an array, so the text nests about 10,000 levels deep, far
    // beyond the limit of 128. Parsing that by plain recursion could exhaust the stack.
    for (int i = 0; i < 5000; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    // A value nested deep anywhere: the JSON library copies such values recursively.
    const std::string deepValue =
        std::string(R"({"name": "A", "rotation": )") + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& text : {deep, deepValue}) {
        LogCapture log;
        EXPECT_EQ(Template::Parse(text, "Deep.json"), nullptr);
        EXPECT_TRUE(log.Contains("Deep.json: nested deeper than 128 levels at line 1"));
    }
}

}  // namespace

namespace {

/// Writes down where its object stood when it woke.
struct PoseProbe : Component {
    // The zero defaults lie far from the poses expected below, so the test also fails if Awake
    // does not run.
    Vec3 positionAtAwake{0.0f};
    Vec3 childAtAwake{0.0f};
    Quat rotationAtAwake{1, 0, 0, 0};
    void Awake() override {
        positionAtAwake = transform().position();
        rotationAtAwake = transform().rotation();
        // The guard lets the probe sit on an object without children, where there is no child 0 to
        // ask for.
        if (transform().childCount() > 0) childAtAwake = transform().GetChild(0)->position();
    }
};

}  // namespace

GAME_COMPONENT(PoseProbe);

namespace {

TEST_F(TemplateTest, ACopyMadeAtAPoseStandsThereWhenItWakes) {
    // The template's own position and 45 degree turn differ from the pose passed to Instantiate,
    // so a result that kept them would be noticed. Its scale has no counterpart in the call and
    // must survive.
    auto tpl = Template::Parse(R"({"name": "Rival", "position": [9, 9, 9], "rotation": [0, 45, 0], "scale": [2, 2, 2],
        "components": {"PoseProbe": {}}, "children": [{"name": "Label", "position": [0, 1, 0]}]})",
                               "Rival.json");
    ASSERT_TRUE(tpl);
    GameObject& stage = GameObject::Create("Stage");
    stage.transform().SetPosition({100, 0, 0});
    const Quat facing = math::Euler(0, 90, 0);
    // The pose is given in world space: under a stage at x = 100, a world x of 103 means a local x
    // of 3. It must be in place before Awake, which is where the probe reads it.
    GameObject* rival = tpl->Instantiate(Vec3(103, 0, 20), facing, &stage.transform());
    ASSERT_NE(rival, nullptr);
    const PoseProbe& probe = *rival->GetComponent<PoseProbe>();
    EXPECT_NEAR(glm::distance(probe.positionAtAwake, Vec3(103, 0, 20)), 0.0f, 1e-4f);
    EXPECT_LT(math::Angle(probe.rotationAtAwake, facing), 0.01f);
    // The child rides along: one unit up, times the template's scale of 2.
    EXPECT_NEAR(glm::distance(probe.childAtAwake, Vec3(103, 2, 20)), 0.0f, 1e-4f);
    EXPECT_EQ(rival->transform().parent(), &stage.transform());
    EXPECT_EQ(rival->transform().localScale(), Vec3(2, 2, 2));
}

}  // namespace
