/*
 * Checks when the engine calls component hooks and how it marks and removes objects. A Recorder
 * writes its label and the hook's name into the log that g_events points at; the fixture owns that
 * log and Take empties it, so a comparison covers just the hooks since the previous Take. Tick
 * takes a frame count and a frame length, and hooks that run at once are told from deferred ones
 * by whether a Tick lies between the call and the expectation. Later tests attach components that
 * destroy or create objects from inside routines and hooks, and judge the outcome by object counts
 * and the same log.
 */
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Valid only between the fixture's SetUp and TearDown; a Recorder hook outside that span would
// dereference null.
std::vector<std::string>* g_events = nullptr;

/// Records every hook the engine calls, tagged with its label.
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { g_events->push_back(label_ + "." + hook); }
    std::string label_;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        // The log is attached before a test body can create its first Recorder.
        EngineTest::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // The base teardown comes first because hooks fired while the engine goes down still write
        // through g_events.
        EngineTest::TearDown();
        g_events = nullptr;
    }
    // Moves the log out and leaves it empty, so a bare Take() also serves to discard setup hooks.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// A physics step lasts 0.02 s, so both frames contain one, yet the first shows no FixedUpdate:
// steps come ahead of Start within a frame, and a component that has not started gets none.
TEST_F(LifecycleTest, ActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject& go = GameObject::Create("car");
    go.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable"}));
    Tick(1, 0.02);
    EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
    Tick(1, 0.02);
    EXPECT_EQ(Take(), (Events{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject& go = GameObject::Create("screen", nullptr, false);
    go.AddComponent<Recorder>("a");
    Tick(3);
    EXPECT_TRUE(Take().empty());
    // Awake and OnEnable run inside SetActive, with no Tick in between, while Start still waits
    // for the next frame.
    go.SetActive(true);
    EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable"}));
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(Take(), (Events{"a.OnDisable", "a.OnEnable"}));  // Awake only once
    Tick(1, 0.01);
    EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndStopsItsUpdates) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    parent.AddComponent<Recorder>("p");
    child.AddComponent<Recorder>("c");
    Tick(1, 0.01);
    Take();
    parent.SetActive(false);
    // The hooks run inside SetActive, parent before child.
    EXPECT_EQ(Take(), (Events{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; only the state derived from its ancestors changes.
    EXPECT_TRUE(child.activeSelf());
    Tick(2, 0.01);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    GameObject& go = GameObject::Create("rival");
    GameObject& wheel = GameObject::Create("wheel", &go.transform());
    Recorder& r = go.AddComponent<Recorder>("a");
    wheel.AddComponent<Recorder>("w");
    Tick(1, 0.01);
    Take();
    // The handles are taken while the objects live. After the Tick below the plain references
    // dangle, so only the handles may be asked whether the objects still exist.
    Ref<GameObject> handle(go);
    Ref<Recorder> componentHandle(r);
    Ref<GameObject> wheelHandle(wheel);
    GameObject::Destroy(&go);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_EQ(engine->scene().FindFirst<Recorder>(), nullptr) << "but no longer found by queries";
    Tick(1, 0.01);
    // The marked object gets no Update in its last frame. The whole subtree is disabled before any
    // of it is destroyed, so an OnDestroy here finds every component already disabled.
    EXPECT_EQ(Take(), (Events{"a.OnDisable", "w.OnDisable", "a.OnDestroy", "w.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(componentHandle);
    EXPECT_FALSE(wheelHandle);
    EXPECT_EQ(engine->scene().objectCount(), 0u);
}

// OnDisable and OnDestroy are the counterparts of OnEnable and Awake: a component that got neither
// of the first pair is removed without a hook.
TEST_F(LifecycleTest, AnObjectThatNeverWokeGetsNoOnDestroy) {
    GameObject& go = GameObject::Create("hidden", nullptr, false);
    go.AddComponent<Recorder>("a");
    GameObject::Destroy(&go);
    Tick();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DisablingAComponentSkipsItsUpdatesButKeepsItAwake) {
    GameObject& go = GameObject::Create("car");
    Recorder& r = go.AddComponent<Recorder>("a");
    Tick(1, 0.01);
    Take();
    r.SetEnabled(false);
    Tick(1, 0.01);
    r.SetEnabled(true);
    // The frame between the two calls adds nothing, and enabling again repeats neither Awake nor
    // Start.
    EXPECT_EQ(Take(), (Events{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ShutdownDestroysEverything) {
    GameObject::Create("manager").AddComponent<Recorder>("m");
    Take();
    // Destroying the engine runs the hooks synchronously. The log belongs to the fixture, so it
    // can still be read afterwards. No frame has run, which shows that OnDestroy depends on Awake
    // and not on Start.
    engine.reset();
    EXPECT_EQ(Take(), (Events{"m.OnDisable", "m.OnDestroy"}));
}

/// Destroys another object from inside its Update.
class Destroyer : public Component {
public:
    Ref<GameObject> victim;
    // Runs every frame, so in the second one it calls Destroy again with whatever the emptied
    // handle yields.
    void Update() override { GameObject::Destroy(victim.Get()); }
};

TEST_F(LifecycleTest, DestroyingAnotherObjectDuringUpdateIsSafe) {
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>("v");
    GameObject& killer = GameObject::Create("killer");
    killer.AddComponent<Destroyer>().victim = &victim;
    Tick(2, 0.01);
    // The one object left is the killer.
    EXPECT_EQ(engine->scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, QueriesFollowHierarchyOrderAndSkipInactiveObjects) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& a1 = GameObject::Create("a1", &a.transform());
    GameObject& a2 = GameObject::Create("a2", &a.transform());
    // Components are added in the order b, a2, a1, the reverse of the expected result, so a query
    // that followed creation order would fail.
    Recorder& rb = b.AddComponent<Recorder>("b");
    Recorder& ra2 = a2.AddComponent<Recorder>("a2");
    Recorder& ra1 = a1.AddComponent<Recorder>("a1");
    EXPECT_EQ(engine->scene().FindFirst<Recorder>(), &ra1);
    EXPECT_EQ(engine->scene().FindAll<Recorder>(), (std::vector<Recorder*>{&ra1, &ra2, &rb}));
    // Sibling order drives the queries: once a2 is first, it precedes a1 although it was created
    // later.
    a2.transform().SetAsFirstSibling();
    EXPECT_EQ(a.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&ra2, &ra1}));
    a.SetActive(false);
    EXPECT_EQ(engine->scene().FindAll<Recorder>(), (std::vector<Recorder*>{&rb}));
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
    // Passing true includes inactive objects, and the first match follows the new sibling order.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), &ra2);
}

}  // namespace

namespace {

/// Drives a step at a time and destroys its own object on the second step, as a car
/// destroyed in its own contact callback.
class SelfDestructs : public Component {
public:
    // Must be set before the first physics step resumes Drive. It points at a counter in the test,
    // which outlives this component.
    int* resumes = nullptr;
    void Start() override { StartRoutine(Drive()); }
    // The loop has no exit of its own. It ends because the engine stops resuming the routine once
    // Destroy has marked the object.
    Routine Drive() {
        while (true) {
            co_await NextPhysicsStep{};
            ++*resumes;
            if (*resumes == 2) GameObject::Destroy(&gameObject());
        }
    }
};

/// Makes a new object under its own, dying one while it is being torn down.
class SpawnsWhileDying : public Component {
public:
    // Chooses which of the two teardown hooks makes the new object, so that one run makes exactly
    // one.
    bool inDisable = false;
    void OnDisable() override {
        if (inDisable) Spawn("FromDisable");
    }
    void OnDestroy() override {
        if (!inDisable) Spawn("FromDestroy");
    }
    // The new object carries a Recorder, so if it ever woke, its hooks would show up in the log.
    void Spawn(const char* name) {
        GameObject& made = GameObject::Create(name, &transform());
        made.AddComponent<Recorder>(name);
    }
};

// The second resume marks the car in the middle of the slow frame. The object itself stays until
// the frame ends, but the remaining steps of that frame must not resume its routine, or the count
// would pass 2.
TEST_F(LifecycleTest, RoutinesOfAnObjectStopTheMomentItIsMarked) {
    int resumes = 0;
    GameObject::Create("Car").AddComponent<SelfDestructs>().resumes = &resumes;
    Tick(1, 0.02);
    Tick(1, 0.1);  // five steps in one slow frame
    EXPECT_EQ(resumes, 2);
}

TEST_F(LifecycleTest, MarkingIsFinalWhereverTheObjectGoes) {
    // Moved out of its dying parent before the end of the frame: still removed.
    GameObject& car = GameObject::Create("Car");
    GameObject& label = GameObject::Create("Label", &car.transform());
    label.AddComponent<Recorder>("label");
    // A live object moved under the dying parent goes with it.
    GameObject& effect = GameObject::Create("Effect");
    effect.AddComponent<Recorder>("effect");
    Tick();
    Take();
    GameObject::Destroy(&car);
    label.transform().SetParent(nullptr);
    effect.transform().SetParent(&car.transform());
    // Marking spreads at the moment of reparenting, before any Tick, and hides the object from
    // queries at once.
    EXPECT_TRUE(effect.isMarkedForDestroy());
    EXPECT_EQ(engine->scene().FindByName("Effect"), nullptr);
    Tick();
    EXPECT_EQ(engine->scene().objectCount(), 0u);
    // The parent's subtree (the effect now) first, then the label it left behind.
    EXPECT_EQ(Take(), (std::vector<std::string>{"effect.OnDisable", "effect.OnDestroy", "label.OnDisable",
                                                "label.OnDestroy"}));
}

// The car has no Recorder, so any entry in the log could come only from the object it spawned.
TEST_F(LifecycleTest, AnObjectMadeUnderADyingOneInItsTearDownNeverWakesAndIsRemoved) {
    for (bool inDisable : {false, true}) {
        GameObject& car = GameObject::Create("Car");
        car.AddComponent<SpawnsWhileDying>().inDisable = inDisable;
        Tick();
        GameObject::Destroy(&car);
        // One frame must remove both the car and the child that its teardown adds; a removal list
        // fixed beforehand would miss the child.
        Tick();
        EXPECT_EQ(engine->scene().objectCount(), 0u) << "no orphan is left behind";
        EXPECT_TRUE(engine->scene().roots().empty());
        EXPECT_TRUE(Take().empty()) << "it never woke";
    }
}

}  // namespace
