/*
 * Pins down the timing and end state of the shrink and growth animations by stepping the engine in
 * frames of 0.01 s. Each test starts an animation with a callback that raises a shared counter,
 * advances the clock to just before and just after the expected end, and compares scale, active
 * flag and counter. Both the whole-object mode and the child-by-child mode are covered.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "screens/AnimationObjectManager.h"
#include "support/EngineFixture.h"

namespace {

class AnimationObjectManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = &GameObject::Create("Panel");
        // A start scale other than 1 shows that the shrink overshoot is relative: the peak is 2 *
        // 1.1 = 2.2.
        panel->transform().SetLocalScale(Vec3(2.0f));
    }
    /// Largest x scale seen over `seconds` of 0.01 s frames.
    float PeakScaleX(Transform& t, double seconds) {
        // The scale before the first frame counts too. The clock stays advanced afterwards, so
        // callers add their later ticks to this time.
        float peak = t.localScale().x;
        // Adding 0.5 rounds to the nearest frame, so a quotient a hair under 25 still gives 25
        // frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) {
            Tick(1, 0.01);
            peak = std::max(peak, t.localScale().x);
        }
        return peak;
    }

    GameObject* panel = nullptr;
    int calls = 0;
};

TEST_F(AnimationObjectManagerTest, ShrinkOvershootsThenHidesAndCallsBackAfterOneAndAHalfDurations) {
    AnimationObjectManager::Shrinked(panel->transform(), 0.4f, false, [this] { ++calls; });
    EXPECT_NEAR(PeakScaleX(panel->transform(), 0.25), 2.2f, 1e-3f);
    // 25 frames have already run, so this reaches 0.55 s; the end is due at 1.5 * 0.4 = 0.6 s.
    Tick(30, 0.01);  // 0.55 s: still shrinking
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(calls, 0);
    Tick(6, 0.01);  // past 0.6 s
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), Vec3(0.0f));
}

// Covers an object without children in child-by-child mode, a shrink from scale zero and a growth
// to scale zero. The callback is dropped in these cases, not called at once, so no caller may
// depend on it to continue.
TEST_F(AnimationObjectManagerTest, NothingToAnimateNeverCallsBack) {
    GameObject& empty = GameObject::Create("Empty");
    AnimationObjectManager::Shrinked(empty.transform(), 0.2f, true, [this] { ++calls; });
    AnimationObjectManager::Growth(empty.transform(), Vec3(1.0f), 0.2f, true, [this] { ++calls; });
    panel->transform().SetLocalScale(Vec3(0.0f));
    AnimationObjectManager::Shrinked(panel->transform(), 0.2f, false, [this] { ++calls; });
    AnimationObjectManager::Growth(panel->transform(), Vec3(0.0f), 0.2f, false, [this] { ++calls; });
    Tick(100, 0.01);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(AnimationObjectManagerTest, GrowthShowsAndOvershootsToItsSize) {
    panel->SetActive(false);
    AnimationObjectManager::Growth(panel->transform(), Vec3(1.0f), 0.3f, false, [this] { ++calls; });
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), Vec3(0.0f));
    // These 50 frames contain the peak but not the end; the callback comes between 0.50 s and 0.62
    // s.
    EXPECT_NEAR(PeakScaleX(panel->transform(), 0.5), 1.1f, 1e-3f);
    EXPECT_EQ(calls, 0);
    Tick(12, 0.01);  // past 0.6 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(panel->transform().localScale(), Vec3(1.0f));
}

TEST_F(AnimationObjectManagerTest, ChildByChildOnlyTheFirstCarriesTheCallback) {
    GameObject& a = GameObject::Create("A", &panel->transform());
    GameObject& zero = GameObject::Create("Zero", &panel->transform());
    GameObject& b = GameObject::Create("B", &panel->transform());
    b.transform().SetLocalScale(Vec3(3.0f));
    zero.transform().SetLocalScale(Vec3(0.0f));

    AnimationObjectManager::Shrinked(panel->transform(), 0.2f, true, [this] { ++calls; });
    Tick(40, 0.01);
    // Two children were animated, yet the callback ran once.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(zero.activeSelf());  // skipped, not hidden
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), Vec3(2.0f));  // the parent itself is not scaled

    // Growing back: each child returns to the scale it had when the growth began.
    a.transform().SetLocalScale(Vec3(1.0f));
    b.transform().SetLocalScale(Vec3(3.0f));
    // The target of 9 has no effect in child-by-child mode, so the children's scales must be set
    // before this call.
    AnimationObjectManager::Growth(panel->transform(), Vec3(9.0f), 0.2f, true, [this] { ++calls; });
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(b.activeSelf());
    Tick(45, 0.01);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b.transform().localScale(), Vec3(3.0f));
    EXPECT_EQ(a.transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(zero.transform().localScale(), Vec3(0.0f));
}

}  // namespace
