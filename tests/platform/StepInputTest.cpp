/*
 * Checks how pointer input and delta time look from inside physics steps, which do not line up
 * with frames. A watcher component notes what it sees in FixedUpdate and in Update, while the
 * tests script presses and tick frames of chosen lengths. Input is queued before the Tick meant to
 * pick it up, and the frame lengths decide which frames hold a step.
 */
#include <vector>

#include "platform/scene/Input.h"
#include "platform/host/InputState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"

namespace {

/// What one physics step saw of the pointer and the clock.
struct StepView {
    bool pressed;
    bool held;
    bool released;
    float x;
};

class StepWatcher : public Component {
public:
    std::vector<StepView> steps;
    std::vector<float> stepDeltas;
    std::vector<bool> framePresses;
    std::vector<float> frameDeltas;
    void FixedUpdate() override {
        steps.push_back({Input::PointerPressed(), Input::PointerHeld(), Input::PointerReleased(),
                         Input::PointerPosition().x});
        stepDeltas.push_back(Time::deltaTime());
    }
    void Update() override {
        framePresses.push_back(Input::PointerPressed());
        frameDeltas.push_back(Time::deltaTime());
    }
    // Takes a pointer to one of the StepView flags, so one loop counts presses or releases. A
    // total of 1 over many steps shows an edge was neither lost nor repeated.
    int Count(bool StepView::*edge) const {
        int n = 0;
        for (const StepView& s : steps) n += s.*edge ? 1 : 0;
        return n;
    }
};

class StepInputTest : public EngineTest {
protected:
    StepWatcher& Watcher() { return GameObject::Create("car").AddComponent<StepWatcher>(); }
    static constexpr double kFrame = 1.0 / 60.0;
};

TEST_F(StepInputTest, APressInAFrameWithoutAStepReachesTheNextStepOnce) {
    StepWatcher& w = Watcher();
    ScriptedInput input(engine->input());
    input.PressAt(100, 50);
    Tick(1, kFrame);  // 1/60 s: no step yet
    ASSERT_EQ(engine->lastFramePhysicsSteps(), 0);
    EXPECT_TRUE(w.framePresses.back()) << "frame code sees the press in its own frame";
    Tick(1, kFrame);
    ASSERT_EQ(w.steps.size(), 1u);
    EXPECT_TRUE(w.steps[0].pressed);
    EXPECT_TRUE(w.steps[0].held);
    EXPECT_FLOAT_EQ(w.steps[0].x, 100.0f);
    EXPECT_FALSE(w.framePresses.back());

    // Held over many steps, then released in a frame without a step.
    Tick(58, kFrame);
    input.ReleaseAt(80, 50);
    while (engine->lastFramePhysicsSteps() != 0 || w.steps.empty()) Tick(1, kFrame);
    // The number of steps so far is also the index of the next one recorded, where the release is
    // expected.
    const size_t before = w.steps.size();
    Tick(30, kFrame);
    EXPECT_EQ(w.Count(&StepView::pressed), 1);
    EXPECT_EQ(w.Count(&StepView::released), 1);
    ASSERT_GT(w.steps.size(), before);
    EXPECT_TRUE(w.steps[before].released);
    EXPECT_FALSE(w.steps[before].held);
    EXPECT_FLOAT_EQ(w.steps[before].x, 80.0f);
}

TEST_F(StepInputTest, ATapQuickerThanAStepReachesTwoStepsAsPressThenRelease) {
    StepWatcher& w = Watcher();
    ScriptedInput input(engine->input());
    input.PressAt(10, 10);
    input.Release();
    Tick(1, 0.01);  // no step
    Tick(3, 0.02);
    // 0.01 s plus three frames of 0.02 s make 0.07 s, enough for three steps. The pointer is up
    // before the first, yet that step must see it held.
    ASSERT_EQ(w.steps.size(), 3u);
    EXPECT_TRUE(w.steps[0].pressed && w.steps[0].held && !w.steps[0].released);
    EXPECT_TRUE(!w.steps[1].pressed && !w.steps[1].held && w.steps[1].released);
    EXPECT_TRUE(!w.steps[2].pressed && !w.steps[2].held && !w.steps[2].released);
}

TEST_F(StepInputTest, TapsWhileTheGameIsFrozenNeverReachALaterStep) {
    StepWatcher& w = Watcher();
    ScriptedInput input(engine->input());
    // With no game time passing there is no step to take the tap, so it must be dropped and not
    // saved for later.
    Time::SetTimeScale(0.0f);
    input.PressAt(10, 10);
    Tick(1, 0.02);
    input.Release();
    Tick(1, 0.02);
    Time::SetTimeScale(1.0f);
    Tick(5, 0.02);
    EXPECT_EQ(w.Count(&StepView::pressed), 0);
    EXPECT_EQ(w.Count(&StepView::released), 0);
}

TEST_F(StepInputTest, DeltaTimeInsideAStepIsTheStepLength) {
    for (float step : {0.02f, 0.004f}) {
        // Destroys the old engine first; plain assignment would build the second while the first
        // still lived.
        engine.reset();
        engine = std::make_unique<Engine>();
        StepWatcher& w = Watcher();
        Time::SetFixedDeltaTime(step);
        // Either way about eight steps run: 0.167 s at 0.02 s each, or 0.033 s of slowed time at
        // 0.004 s each.
        Time::SetTimeScale(step == 0.004f ? 0.2f : 1.0f);
        Tick(10, kFrame);
        ASSERT_FALSE(w.stepDeltas.empty());
        for (float d : w.stepDeltas) EXPECT_FLOAT_EQ(d, step);
        EXPECT_FLOAT_EQ(w.frameDeltas.back(), static_cast<float>(kFrame) * Time::timeScale());
        EXPECT_FALSE(Time::inFixedTimeStep());
    }
}

}  // namespace
