/*
 * Checks how routines start, wait, nest and stop when driven by the engine's frames. Runner
 * supplies small coroutines that log around their waits; a test starts them through StartRoutine,
 * advances time with Tick, then reads the log, the handle or the scheduler's running count. A
 * routine belongs to the component that started it, and the later tests end it by handle, by
 * deactivating or by destroying an object, including the object of a routine awaited inside
 * another. Where the component may be gone by the time of the check, the result is kept outside
 * it.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"

namespace {

// Global rather than a member, because it is read after the component that counted may have been
// destroyed. Tests reset it themselves.
int g_resumes = 0;

/// A component whose routines write what happened into a shared log.
class Runner : public Component {
public:
    // Goes away with the component, so it may be read only while the object still exists.
    std::vector<std::string> log;

    Routine WaitFrames(int frames) {
        log.push_back("begin");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        log.push_back("end");
    }
    Routine WaitGame(float seconds) {
        co_await WaitSeconds{seconds};
        log.push_back("game");
    }
    Routine WaitReal(float seconds) {
        co_await WaitRealSeconds{seconds};
        log.push_back("real");
    }
    Routine WaitSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            co_await NextPhysicsStep{};
            log.push_back("step");
        }
    }
    // The name is taken by value: it is copied into the coroutine frame and is still valid after
    // the wait, when a reference to the caller's temporary would dangle.
    Routine Child(std::string name) {
        log.push_back(name + ":in");
        co_await NextFrame{};
        log.push_back(name + ":out");
    }
    Routine Parent() {
        log.push_back("parent:in");
        // When Child("a") returns, the parent goes on within the same resume and enters the next
        // child.
        co_await Child("a");
        co_await Child("b");
        log.push_back("parent:out");
    }
    /// The same wait as a routine of no class, handed its component first.
    static Routine WaitGameOf(Ref<Runner> self, float seconds) {
        co_await WaitSeconds{seconds};
        // Uses self after the wait, which relies on the chain having ended if the component was
        // destroyed meanwhile.
        self->log.push_back("game");
    }
    // Never waits, so the whole chain runs down and back up inside the StartRoutine call.
    Routine Chain(int depth) {
        if (depth > 0) co_await Chain(depth - 1);
        if (depth == 0) log.push_back("bottom");
    }
    /// Holds a guard object (its expiry shows the frame was freed) and counts resumes.
    Routine Counted(std::shared_ptr<int> guard, float seconds) {
        co_await WaitSeconds{seconds};
        // The guard is a by-value parameter, so its reference is released only when the coroutine
        // frame is destroyed.
        g_resumes += *guard > 0 ? 1 : 0;
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The engine owns both objects; these pointers are shortcuts that each test gets afresh.
        owner = &GameObject::Create("owner");
        runner = &owner->AddComponent<Runner>();
    }
    GameObject* owner = nullptr;
    Runner* runner = nullptr;
};

using Log = std::vector<std::string>;

// Each of the two waits takes one frame, so "end" comes in the second Tick, and a finished routine
// leaves the running count.
TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    RoutineHandle h = runner->StartRoutine(runner->WaitFrames(2));
    EXPECT_EQ(runner->log, (Log{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    Tick();
    EXPECT_EQ(runner->log, (Log{"begin"}));
    Tick();
    EXPECT_EQ(runner->log, (Log{"begin", "end"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsStretchWithTheTimeScaleAndRealSecondsDoNot) {
    runner->StartRoutine(runner->WaitGame(1.0f));
    runner->StartRoutine(runner->WaitReal(1.0f));
    Time::SetTimeScale(0.0f);
    Tick(60, 0.02);  // 1.2 s of real time, no game time
    EXPECT_EQ(runner->log, (Log{"real"}));
    Time::SetTimeScale(0.5f);
    Tick(99, 0.02);  // 0.99 s of game time
    EXPECT_EQ(runner->log, (Log{"real"}));
    // The hundredth frame at half speed brings game time to 100 * 0.02 * 0.5 = 1 s.
    Tick(1, 0.02);
    EXPECT_EQ(runner->log, (Log{"real", "game"}));
}

// Neither a zero nor a negative wait may complete inside StartRoutine; both end in the next frame,
// in the order they were started.
TEST_F(RoutineTest, AZeroWaitStillEndsOnALaterFrame) {
    runner->StartRoutine(runner->WaitGame(0.0f));
    runner->StartRoutine(runner->WaitReal(-1.0f));
    EXPECT_TRUE(runner->log.empty());
    Tick();
    EXPECT_EQ(runner->log, (Log{"game", "real"}));
}

TEST_F(RoutineTest, PhysicsWaitsResumeAfterEachStepAndNotAtTimeScaleZero) {
    runner->StartRoutine(runner->WaitSteps(3));
    // The routine waits again between the two steps and must be picked up by the second one in the
    // same frame.
    Tick(1, 0.04);  // two steps in one frame
    EXPECT_EQ(runner->log, (Log{"step", "step"}));
    Time::SetTimeScale(0.0f);
    Tick(5, 0.02);
    EXPECT_EQ(runner->log.size(), 2u);
    Time::SetTimeScale(1.0f);
    Tick(1, 0.02);
    EXPECT_EQ(runner->log.size(), 3u);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderAndTheParentContinuesAfterEach) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->log, (Log{"parent:in", "a:in"}));
    Tick();
    EXPECT_EQ(runner->log, (Log{"parent:in", "a:in", "a:out", "b:in"}));
    Tick();
    EXPECT_EQ(runner->log, (Log{"parent:in", "a:in", "a:out", "b:in", "b:out", "parent:out"}));
}

// 20001 routines are nested, from depth 20000 down to 0. If entering or leaving each level kept a
// native call open, a chain this long could exhaust the stack.
TEST_F(RoutineTest, DeepNestingDoesNotGrowTheStack) {
    runner->StartRoutine(runner->Chain(20000));
    EXPECT_EQ(runner->log, (Log{"bottom"}));
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndFreeTheirFrames) {
    for (const std::string mode : {"handle", "all", "destroy", "deactivate"}) {
        GameObject& go = GameObject::Create("victim");
        Runner& r = go.AddComponent<Runner>();
        g_resumes = 0;
        auto guard = std::make_shared<int>(7);
        std::weak_ptr<int> watch = guard;
        // The pointer is moved, not copied, so the coroutine holds the only reference and watch
        // expires exactly when its frame is freed.
        RoutineHandle h = r.StartRoutine(r.Counted(std::move(guard), 0.1f));
        r.StartRoutine(r.Counted(std::make_shared<int>(1), 0.1f));
        Tick(1, 0.02);
        if (mode == "handle") r.StopRoutine(h);
        if (mode == "all") r.StopAllRoutines();
        if (mode == "destroy") GameObject::Destroy(&go);
        if (mode == "deactivate") go.SetActive(false);
        // 0.4 s is well past the 0.1 s wait, so a routine that was not stopped would have resumed
        // by now.
        Tick(20, 0.02);
        EXPECT_TRUE(watch.expired()) << mode << ": the frame and its locals are freed";
        EXPECT_FALSE(h.IsRunning()) << mode;
        // StopRoutine ends only the routine of its handle, so the second one still adds 1; the
        // other modes end both.
        EXPECT_EQ(g_resumes, mode == "handle" ? 1 : 0) << mode << ": only the untouched routine resumes";
    }
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    owner->SetActive(false);
    // Calling WaitFrames only creates the routine, and its body begins when StartRoutine accepts
    // it. Here not even "begin" is logged.
    RoutineHandle h = runner->StartRoutine(runner->WaitFrames(1));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(runner->log.empty());
}

/// Awaits a routine of another component inside its own, then waits on.
class Caller : public Component {
public:
    // These flags tell apart a chain that ended during the nested wait from one that got through
    // its own wait as well.
    bool afterNested = false;
    bool done = false;
    Routine Outer(Runner& callee, bool destroyFirst, bool byHandle) {
        // The callee is only marked here and exists until the frame ends, so it can still be used
        // to make the nested routine below.
        if (destroyFirst) GameObject::Destroy(&callee.gameObject());
        if (byHandle) {
            co_await Runner::WaitGameOf(Ref<Runner>(callee), 0.1f);
        } else {
            co_await callee.WaitGame(0.1f);
        }
        afterNested = true;
        co_await WaitSeconds{0.2f};
        done = true;
    }
};

// Frames last 0.02 s. One frame passes before the callee goes, and five more bring the total to
// 0.12 s, past the nested 0.1 s wait. The last 20 frames cover the outer 0.2 s wait. Destroying
// the callee after its routine has returned must therefore leave the caller running to the end.
TEST_F(RoutineTest, ANestedRoutineEndsTheWholeChainWithItsComponent) {
    // When the callee goes: never, mid-await, after its routine returned, or before it began.
    for (const std::string mode : {"stays", "destroy", "deactivate", "destroy after", "destroy first"}) {
        for (const bool byHandle : {false, true}) {
            SCOPED_TRACE(mode + (byHandle ? " (handle)" : " (member)"));
            GameObject& calleeObject = GameObject::Create("callee");
            Runner& callee = calleeObject.AddComponent<Runner>();
            Caller& caller = GameObject::Create("caller").AddComponent<Caller>();
            RoutineHandle h = caller.StartRoutine(caller.Outer(callee, mode == "destroy first", byHandle));
            Tick(1, 0.02);
            if (mode == "destroy") GameObject::Destroy(&calleeObject);
            if (mode == "deactivate") calleeObject.SetActive(false);
            Tick(5, 0.02);
            if (mode == "destroy after") {
                ASSERT_TRUE(caller.afterNested);
                GameObject::Destroy(&calleeObject);
            }
            Tick(20, 0.02);
            const bool ends = mode == "destroy" || mode == "deactivate" || mode == "destroy first";
            EXPECT_EQ(caller.afterNested, !ends);
            EXPECT_EQ(caller.done, !ends);
            EXPECT_FALSE(h.IsRunning());
            // Among the modes that end the chain, this is the one where the callee still exists
            // and its log can be read.
            if (mode == "deactivate") {
                EXPECT_TRUE(callee.log.empty()) << "the nested body never resumes";
            }
            GameObject::Destroy(&caller.gameObject());
            Tick();
        }
    }
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

/// Deactivates its own object from inside a routine.
class SelfStopper : public Component {
public:
    int resumed = 0;
    Routine Run() {
        co_await NextFrame{};
        // The routine is running at this point, so it carries on to the next co_await and is not
        // resumed from there.
        gameObject().SetActive(false);
        co_await NextFrame{};
        ++resumed;
    }
};

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    auto& s = GameObject::Create("s").AddComponent<SelfStopper>();
    RoutineHandle h = s.StartRoutine(s.Run());
    Tick(5);
    // The object is inactive but not destroyed, so the component can still be read.
    EXPECT_EQ(s.resumed, 0);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, FrameWaitsResumeInStartOrder) {
    auto& a = GameObject::Create("a").AddComponent<Runner>();
    auto& b = GameObject::Create("b").AddComponent<Runner>();
    std::vector<std::string> order;
    // Builds a condition that logs its name whenever it is checked and holds from frame 1 on. The
    // routines below take it as a parameter, not a capture, because the lambda object is gone once
    // the starting statement ends, while parameters live in the coroutine frame.
    auto note = [&order](const char* name) { return [&order, name] {
            order.push_back(name);
            return Time::frameCount() >= 1;
        };
    };
    // Started b, a, b: all become ready on the same frame.
    b.StartRoutine([](std::function<bool()> f) -> Routine { co_await WaitUntil{f}; }(note("b1")));
    a.StartRoutine([](std::function<bool()> f) -> Routine { co_await WaitUntil{f}; }(note("a")));
    b.StartRoutine([](std::function<bool()> f) -> Routine { co_await WaitUntil{f}; }(note("b2")));
    order.clear();  // each condition was checked once when its wait began
    Tick();
    // Grouping by component would give b1, b2, a; the expected order is that of the starts across
    // components.
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "a", "b2"}));
}

}  // namespace
