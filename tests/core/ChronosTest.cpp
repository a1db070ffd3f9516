/*
 * Checks actions that Chronos runs after a delay, in real time or in game time, by stepping the
 * engine in fixed frames so that each delay ends on a known one. The calls create their host
 * object themselves, and HostCount finds it in the scene by name. The fixture's log capture is in
 * place before a test's first call, so start-up lines can be counted and their order compared.
 */
#include "core/Chronos.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"

namespace {

class ChronosTest : public EngineTest {
protected:
    int HostCount() const {
        int count = 0;
        engine->scene().Visit([&](GameObject& go) {
            count += go.name == "[UTILITY]Chronos" ? 1 : 0;
            return true;
        });
        return count;
    }
    LogCapture log;
};

TEST_F(ChronosTest, RealtimeCallMakesOneHiddenHostAndRunsWhilePaused) {
    int runs = 0;
    EXPECT_EQ(Chronos::instance(), nullptr);
    Time::SetTimeScale(0.0f);
    Chronos::WaitOnRealtimeSecond([&] { ++runs; }, 1.0f);
    Chronos::WaitOnRealtimeSecond([&] { ++runs; }, 1.0f);
    EXPECT_EQ(HostCount(), 1);
    ASSERT_NE(Chronos::instance(), nullptr);
    EXPECT_TRUE(Chronos::instance()->gameObject().hideInHierarchy);
    EXPECT_FALSE(Chronos::instance()->gameObject().survivesSceneLoads());
    // 49 frames of 0.02 make 0.98 seconds, just short of the delay; the 50th reaches 1.00.
    Tick(49, 0.02);
    EXPECT_EQ(runs, 0);
    Tick(1, 0.02);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log.Count("Chronos usage detected!!"), 1);
    EXPECT_EQ(log.Count("Chronos Init..."), 1);
}

TEST_F(ChronosTest, GameTimeCallWaitsForTheScaleToBeRestored) {
    int runs = 0;
    Time::SetTimeScale(0.0f);
    Chronos::WaitOnSecond([&] { ++runs; }, 1.0f);
    // Two seconds of frames pass, but at time scale 0 they add no game time.
    Tick(100, 0.02);
    EXPECT_EQ(runs, 0);
    Time::SetTimeScale(1.0f);
    Tick(49, 0.02);
    EXPECT_EQ(runs, 0);
    Tick(1, 0.02);
    EXPECT_EQ(runs, 1);
}

TEST_F(ChronosTest, ZeroDelayRunsOnALaterFrameNeverInsideTheCall) {
    int runs = 0;
    Chronos::WaitOnRealtimeSecond([&] { ++runs; }, 0.0f);
    EXPECT_EQ(runs, 0);
    Tick();
    EXPECT_EQ(runs, 1);
}

TEST_F(ChronosTest, InitDoneIsLoggedOnceBeforeTheFirstAction) {
    // No number of log lines equals -2, so an action that never ran fails the last check.
    int indexWhenActionRan = -2;
    Chronos::WaitOnRealtimeSecond([&] { indexWhenActionRan = static_cast<int>(log.lines().size()); }, 0.1f);
    Chronos::WaitOnSecond(nullptr, 0.2f);  // an empty action is ignored
    EXPECT_FALSE(Chronos::chronosInit());
    Tick(20, 0.02);
    EXPECT_TRUE(Chronos::chronosInit());
    EXPECT_EQ(log.Count("Chronos Init Done!"), 1);
    // With the line at index 2, three lines exist once it is written, so equality means nothing
    // was logged between it and the action.
    EXPECT_EQ(log.IndexOf("Chronos Init Done!") + 1, indexWhenActionRan);
}

TEST_F(ChronosTest, ASecondChronosDestroysItsOwnObject) {
    Chronos::WaitOnRealtimeSecond(nullptr, 1.0f);
    Chronos* host = Chronos::instance();
    GameObject& intruder = GameObject::Create("intruder");
    intruder.AddComponent<Chronos>();
    EXPECT_TRUE(intruder.isMarkedForDestroy());
    Tick();
    EXPECT_EQ(Chronos::instance(), host);
    EXPECT_EQ(engine->scene().FindByName("intruder"), nullptr);
}

TEST_F(ChronosTest, DestroyedHostDropsPendingCallsAndTheNextCallMakesANewHost) {
    int runs = 0;
    Chronos::WaitOnRealtimeSecond([&] { ++runs; }, 0.5f);
    GameObject::Destroy(&Chronos::instance()->gameObject());
    // One second, twice the delay of the dropped call.
    Tick(50, 0.02);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Chronos::instance(), nullptr);
    Chronos::WaitOnRealtimeSecond([&] { ++runs; }, 0.1f);
    EXPECT_EQ(HostCount(), 1);
    Tick(10, 0.02);
    EXPECT_EQ(runs, 1);
}

}  // namespace
