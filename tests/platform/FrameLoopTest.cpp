/*
 * Drives an Engine frame by frame with Tick and checks what reaches components and systems, and
 * when. The tests cover fixed steps against scaled time, systems that join in the middle of a
 * step, random draws, queued input and window events, vibration, and the order of update hooks.
 * Small recording components note each call, so the tests compare counts and ordered logs. Many
 * tests begin with a frame of zero length, which lets new components start without moving the
 * clock.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/EngineSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Random.h"
#include "platform/scene/Input.h"
#include "platform/scene/Device.h"
#include "support/EngineFixture.h"

namespace {

// Notes the step length in force at each call, so a test can tell when a change took hold and not
// just how many steps ran.
class StepCounter : public Component {
public:
    int steps = 0;
    std::vector<float> stepLengths;
    void FixedUpdate() override {
        ++steps;
        stepLengths.push_back(Time::fixedDeltaTime());
    }
};

using FrameLoopTest = EngineTest;

struct ScaleCase {
    float timeScale;
    int frames;
    int expectedSteps;
};

TEST_F(FrameLoopTest, PhysicsStepsFollowTheTimeScale) {
    // 60 frames of 1/50 s each (1.2 s of real time) at a 0.02 s step.
    for (ScaleCase c : {ScaleCase{1.0f, 60, 60}, ScaleCase{0.2f, 60, 12}, ScaleCase{0.0f, 60, 0}}) {
        // The old engine has to go first: assigning alone would construct the new one while the
        // old one is still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
        Tick(1, 0.0);  // let it start
        Time::SetTimeScale(c.timeScale);
        // At scale 0.2 the 60 frames give 60 x 0.02 x 0.2 = 0.24 s of game time, which is 12 steps
        // of 0.02 s. At scale 0 no step runs, yet the real time checked below still advances by
        // 1.2 s.
        Tick(c.frames, 0.02);
        EXPECT_EQ(counter.steps, c.expectedSteps) << "time scale " << c.timeScale;
        EXPECT_NEAR(Time::time(), 0.02 * c.frames * c.timeScale, 1e-6);
        EXPECT_NEAR(Time::realtimeSinceStartup(), 0.02 * c.frames, 1e-6);
    }
}

TEST_F(FrameLoopTest, StepLengthChangesTakeEffectAtTheNextStep) {
    auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
    Tick(1, 0.0);
    Tick(5, 0.02);  // 5 steps of 0.02
    Time::SetFixedDeltaTime(0.004f);
    Time::SetTimeScale(0.2f);
    Tick(10, 0.02);  // 0.2 x 0.02 = 0.004 per frame: one short step each
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(1.0f);
    Tick(5, 0.02);
    ASSERT_EQ(counter.steps, 20);
    for (int i = 0; i < 20; ++i) {
        // Steps 0 to 4 come from the first five frames, 5 to 14 from the ten slow ones and 15 to
        // 19 from the last five.
        const float expected = (i >= 5 && i < 15) ? 0.004f : 0.02f;
        EXPECT_FLOAT_EQ(counter.stepLengths[static_cast<size_t>(i)], expected) << "step " << i;
    }
}

TEST_F(FrameLoopTest, ALongFrameRunsAtMostTheStepCap) {
    auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
    Tick(1, 0.0);
    Tick(1, 5.0);  // a 5 s hitch must not run 250 steps
    EXPECT_EQ(counter.steps, engine->config().maxPhysicsStepsPerFrame);
    // A normal frame adds about one step. Were the time cut off by the cap kept for later, this
    // frame would run up to the cap again.
    Tick(1, 0.02);
    EXPECT_LE(counter.steps, engine->config().maxPhysicsStepsPerFrame + 2) << "no backlog carried over";
}

// The first effect of a race makes its system from inside a contact callback.
TEST_F(FrameLoopTest, ASystemThatJoinsDuringAStepIsDrivenFromThen) {
    struct Counting : EngineSystem {
        int steps = 0;
        void PhysicsStep(float) override { ++steps; }
    };
    struct Joining : EngineSystem {
        Engine* engine = nullptr;
        // The engine is given references to these systems. Holding them by pointer keeps each at
        // its address while this vector grows.
        std::vector<std::unique_ptr<Counting>> joined;
        void PhysicsStep(float) override {
            // Enough joiners to make the list grow past its room more than once.
            for (int i = 0; i < 8; ++i) engine->AddSystem(*joined.emplace_back(std::make_unique<Counting>()));
        }
    } joining;
    joining.engine = engine.get();
    engine->AddSystem(joining);
    Tick(1, 0.02);
    // The fixture's engine outlives these local systems, so each must be taken off while it still
    // exists.
    for (auto& j : joining.joined) engine->RemoveSystem(*j);
    engine->RemoveSystem(joining);
    ASSERT_EQ(joining.joined.size(), 8u);
    // Exactly 1 rules out both faults of growing a list while walking it: skipping the newcomer
    // and driving it twice.
    EXPECT_EQ(joining.joined.front()->steps, 1) << "joined in the step, driven in the same step";
}

TEST_F(FrameLoopTest, RandomRangesKeepTheirBounds) {
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // Whole numbers can be 1, 2 or 3. With 2000 draws, missing either end by chance is
        // practically impossible, so the two flags are a steady check.
        const int v = Random::Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4) << "the upper bound of a whole-number draw is excluded";
        sawLow |= v == 1;
        sawHigh |= v == 3;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // A range with nothing in it gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// The first ten draws come from the fixture's engine, so this also relies on that engine having
// started from the seed set below.
TEST_F(FrameLoopTest, TheSameSeedReplaysTheSameDraws) {
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
    engine.reset();
    EngineConfig config;
    config.randomSeed = 12345;
    // The old engine was reset before this, so the draws below come from a generator started
    // afresh and not from one ten draws further on.
    engine = std::make_unique<Engine>(config);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
}

// Pressed, released and back hold for the one frame that takes in their events, while held lasts
// from press to release. Events queued between two frames are seen together at the next Tick.
TEST_F(FrameLoopTest, InputEventsLandInTheNextFrame) {
    ScriptedInput finger(engine->input());
    finger.PressAt(100, 200);
    EXPECT_FALSE(Input::PointerPressed());
    Tick();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
    finger.MoveTo(150, 200);
    Tick();
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition().x, 150);
    finger.Release();
    finger.Back();
    Tick();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::BackPressed());
    Tick();
    EXPECT_FALSE(Input::PointerReleased());
    EXPECT_FALSE(Input::BackPressed());
    // A tap within one frame still counts as pressed and released.
    finger.PressAt(10, 10);
    finger.Release();
    // The axis is set in the same frame as the tap, which shows that one kind of input does not
    // push out another.
    finger.HoldHorizontal(-1);
    Tick();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::HorizontalAxis(), -1.0f);
}

TEST_F(FrameLoopTest, VibrationObeysItsSwitch) {
    Vibration::Vibrate(25);
    Vibration::SetVibrationEnabled(false);
    Vibration::Vibrate(5);
    Vibration::SetVibrationEnabled(true);
    Vibration::Vibrate(100);
    // The 5 asked for while the switch was off is dropped, not kept until it is on again.
    EXPECT_EQ(engine->device().vibrations(), (std::vector<int>{25, 100}));

    // A long session keeps a bounded history, newest last, and still counts every one.
    const size_t keep = DeviceState::kVibrationHistory;
    for (size_t i = 0; i < keep * 3; ++i) Vibration::Vibrate(static_cast<int>(i));
    EXPECT_EQ(engine->device().vibrations().size(), keep);
    EXPECT_EQ(engine->device().vibrations().back(), static_cast<int>(keep * 3 - 1));
    // The extra 2 are the 25 and the 100 from above. The total goes on counting after old entries
    // have left the history, and the one asked for while switched off is not in it.
    EXPECT_EQ(engine->device().vibrationCount(), keep * 3 + 2);
}

}  // namespace

namespace {

// Keeps focus and background calls in one list, so their order relative to each other can be
// checked. The held state is read inside Update, where game code would see it.
class AppWatcher : public Component {
public:
    std::vector<std::string> heard;
    bool heldInUpdate = false;
    void OnApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus ? "focus" : "unfocus"); }
    void OnApplicationPause(bool inBackground) override { heard.push_back(inBackground ? "background" : "back"); }
    void Update() override { heldInUpdate = Input::PointerHeld(); }
};

TEST_F(FrameLoopTest, FocusAndBackgroundChangesReachComponentsInOrderOnce) {
    AppWatcher& watcher = GameObject::Create("GameManager").AddComponent<AppWatcher>();
    GameObject& hidden = GameObject::Create("Hidden");
    AppWatcher& asleep = hidden.AddComponent<AppWatcher>();
    // Switched off before any event is queued, so whatever this watcher hears would be a call to
    // an inactive component.
    hidden.SetActive(false);
    ScriptedInput finger(engine->input());
    finger.PressAt(10, 10);
    Tick();
    ASSERT_TRUE(watcher.heldInUpdate);

    // Minimising: the window loses focus, then goes to the background (the host may repeat itself).
    AppLifecycle& app = engine->app();
    app.QueueFocus(false);
    app.QueueBackground(true);
    app.QueueBackground(true);
    Tick();
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"unfocus", "background"}));
    EXPECT_FALSE(watcher.heldInUpdate) << "the finger held when the game lost focus is let go";
    EXPECT_TRUE(app.inBackground());

    // Coming back runs in the reverse order: out of the background first, then focus.
    app.QueueBackground(false);
    app.QueueFocus(true);
    app.QueueFocus(true);
    Tick();
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"unfocus", "background", "back", "focus"}));
    EXPECT_TRUE(asleep.heard.empty()) << "inactive components hear nothing";
    // Three quiet frames must add nothing, so a change is told once and not for as long as it
    // lasts.
    Tick(3);
    EXPECT_EQ(watcher.heard.size(), 4u);
}

}  // namespace

namespace {

/// Writes its hooks into a shared log; which ones it has is up to the subclass.
struct HookLog {
    std::vector<std::string> calls;
};
class OnlyUpdate : public Component {
public:
    HookLog* log = nullptr;
    std::string name;
    void Update() override { log->calls.push_back(name + ".Update"); }
};
// Has no Update, so a log line with that hook under its name would mean that a component was
// called for a hook it does not override.
class OnlyLateAndFixed : public Component {
public:
    HookLog* log = nullptr;
    std::string name;
    void FixedUpdate() override { log->calls.push_back(name + ".FixedUpdate"); }
    void LateUpdate() override { log->calls.push_back(name + ".LateUpdate"); }
};
class NoHooks : public Component {};

TEST_F(FrameLoopTest, EachHookReachesTheComponentsThatHaveItInTheOrderTheyWoke) {
    HookLog log;
    // Works for both classes because each has a log and a name. It must run before the next Tick,
    // since the hooks write through the log pointer unchecked.
    auto make = [&](auto& component, const char* name) {
        component.log = &log;
        component.name = name;
    };
    make(GameObject::Create("a").AddComponent<OnlyUpdate>(), "a");
    // Fifty components without hooks sit between a and b, so the order of the others has to hold
    // across gaps.
    for (int i = 0; i < 50; ++i) GameObject::Create("idle").AddComponent<NoHooks>();
    auto& b = GameObject::Create("b").AddComponent<OnlyLateAndFixed>();
    make(b, "b");
    GameObject& doomed = GameObject::Create("doomed");
    doomed.AddComponent<NoHooks>();
    make(GameObject::Create("c").AddComponent<OnlyUpdate>(), "c");
    Tick(2, 0.0);  // the first frames find the empty hooks
    GameObject::Destroy(&doomed);  // an idle component leaves every list without a trace
    Tick(1, 0.0);
    // Switched off and on again, a component keeps the hooks it has.
    b.SetEnabled(false);
    b.SetEnabled(true);
    log.calls.clear();
    // One frame of 0.02 s gives exactly one fixed step, so each hook appears once: the fixed step,
    // then the updates from oldest to newest, then the late update.
    Tick(1, 0.02);
    const std::vector<std::string> expected{"b.FixedUpdate", "a.Update", "c.Update", "b.LateUpdate"};
    EXPECT_EQ(log.calls, expected);
    // One made now joins the lists at their end.
    make(GameObject::Create("d").AddComponent<OnlyUpdate>(), "d");
    log.calls.clear();
    // No time passes in this frame, so there is no fixed step and b shows up only with its late
    // update.
    Tick(1, 0.0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "b.LateUpdate"}));
}

}  // namespace
