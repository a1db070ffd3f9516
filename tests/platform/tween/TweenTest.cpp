/*
 * Drives tweens through engine ticks and reads the result from the object they move. A test starts
 * a tween with one of the static Tween functions, advances time with the fixture's Run or with
 * single ticks, then checks the value, the completion count and whether the tween is still active.
 * Values at the end of a tween are mostly compared exactly, because the last step has to land on
 * the target, while values on the way get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace {

// Members are built in the order they are declared, and that order matters: the engine must exist
// before the object is created, and the object before its transform is bound.
class TweenTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{42}};
    GameObject& object = GameObject::Create("Target");
    Transform& t = object.transform();

    // Splits the time into frames, with a shorter last one so that the total is right: Run(0.12)
    // ticks 0.05, 0.05 and 0.02. The 1e-9 limit stops rounding residue from adding one more tiny
    // tick.
    void Run(double seconds, double frame = 0.05) {
        for (double left = seconds; left > 1e-9; left -= frame) engine.Tick(std::min(frame, left));
    }
};

// One clock setup and what it should give. On game time, half a second at scale 0.2 is 0.1 s of
// the move, so x is 1; on real time the scale is ignored and x is 5.
struct TimingCase {
    float timeScale;
    bool realTime;
    float xAfterHalfSecond;  // of a 1 s linear move from 0 to 10
    bool doneAfterOneSecond;
};

class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, AdvancesByItsClockAndEndsExactlyOnTheTarget) {
    const TimingCase c = GetParam();
    engine.clock().timeScale = c.timeScale;
    int completions = 0;
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(c.realTime).OnComplete([&] { ++completions; });

    Run(0.5);
    EXPECT_NEAR(t.localPosition().x, c.xAfterHalfSecond, 1e-3f);
    Run(0.5);
    EXPECT_EQ(completions, c.doneAfterOneSecond ? 1 : 0);
    if (c.doneAfterOneSecond) {
        // Exact equality is intended: the end value must be set outright, not reached by adding up
        // steps that may round.
        EXPECT_EQ(t.localPosition().x, 10.0f);
    }

    // Whatever the clock, once its time has passed the tween sits on its target, completed once.
    engine.clock().timeScale = 1.0f;
    // 1.5 s is enough even for the case at scale 0, whose 1 s move hasn't started yet. For tweens
    // that are already done, it shows that the callback doesn't run again.
    Run(1.5);
    EXPECT_EQ(t.localPosition().x, 10.0f);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenTiming,
                         ::testing::Values(TimingCase{1.0f, false, 5.0f, true}, TimingCase{0.2f, false, 1.0f, false},
                                           TimingCase{0.0f, false, 0.0f, false}, TimingCase{1.0f, true, 5.0f, true},
                                           TimingCase{0.2f, true, 5.0f, true}, TimingCase{0.0f, true, 5.0f, true}));

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::Scale(t, 3.0f, 1.0f);
    Run(0.5);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, so the scale is 1 + 2 * 0.75 = 2.5, where a
    // linear ease would give 2.
    EXPECT_NEAR(t.localScale().x, 1.0f + 2.0f * 0.75f, 1e-3f);
}

TEST_F(TweenTest, NeedleYoyoStaysBetweenMinusAndPlusFiftyDegrees) {
    t.SetLocalEulerAngles({0, 0, -50});
    engine.clock().timeScale = 0.2f;
    Tween::LocalRotate(t, {0, 0, 50}, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    float lowest = 90.0f;
    float highest = -90.0f;
    // 600 frames are ten real seconds. At a time scale of 0.2 each 0.2 s sweep takes one of them,
    // so the needle makes about ten sweeps.
    for (int frame = 0; frame < 600; ++frame) {
        engine.Tick(1.0 / 60.0);
        const float z = t.localEulerAngles().z;
        // Angles read back in the range 0 to 360, so -50 appears as 310 and is folded back to a
        // signed angle before the limits are checked.
        ASSERT_GE(z, 0.0f);
        ASSERT_LT(z, 360.0f);
        const float signedZ = z > 180.0f ? z - 360.0f : z;  // the shortest way passes through 0, never 180
        ASSERT_GE(signedZ, -50.01f) << "frame " << frame;
        ASSERT_LE(signedZ, 50.01f) << "frame " << frame;
        lowest = std::min(lowest, signedZ);
        highest = std::max(highest, signedZ);
    }
    // Without these two checks a needle that never moved would pass the limits above.
    EXPECT_LT(lowest, -45.0f);
    EXPECT_GT(highest, 45.0f);
    EXPECT_TRUE(Tween::IsTweening(t));
    // One sweep takes 0.2 s of game time: one real second at a time scale of 0.2.
    Tween::Kill(t);
    t.SetLocalEulerAngles({0, 0, -50});
    Tween::LocalRotate(t, {0, 0, 50}, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Run(1.0, 0.01);
    // A tick of 0.01 s turns the needle by 1 degree here, so the tolerance of 0.5 catches a sweep
    // that is even one tick off.
    EXPECT_NEAR(t.localEulerAngles().z, 50.0f, 0.5f);
}

TEST_F(TweenTest, PunchSwingsAndEndsOnItsStartValue) {
    t.SetLocalScale(Vec3(0.6f));
    bool done = false;
    Tween::PunchScale(t, Vec3(0.3f), 0.2f, 10, 1.0f).OnComplete([&] { done = true; });
    float widest = 0.0f;
    float narrowest = 10.0f;
    // 30 ticks of 0.01 s run 0.1 s past the end of the punch, so the final scale is read after it
    // has finished.
    for (int i = 0; i < 30; ++i) {
        engine.Tick(0.01);
        widest = std::max(widest, t.localScale().x);
        narrowest = std::min(narrowest, t.localScale().x);
    }
    EXPECT_TRUE(done);
    // The swing has to leave no remainder, or repeated punches would slowly change the object's
    // size.
    EXPECT_EQ(t.localScale(), Vec3(0.6f));
    EXPECT_GT(widest, 0.7f);
    EXPECT_LT(narrowest, 0.6f);  // elasticity 1 swings past the start
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallback) {
    GameObject& other = GameObject::Create("Other");
    bool completed = false;
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Tween::LocalMove(other.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    // Kill returns how many tweens it stopped. The value stays at 5, where half of the linear move
    // left it, and doesn't jump to the target.
    EXPECT_EQ(Tween::Kill(t), 1);
    Run(1.0);
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-3f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other.transform().localPosition().x, 10.0f);  // another target is untouched
}

TEST_F(TweenTest, KillAllStopsEveryTweenAndNumberTweens) {
    float number = 0.0f;
    bool anyCompleted = false;
    // A number tween has no property of its own to write: it reads its start through the getter
    // and passes each new value to the setter. The object passed first is its owner.
    Tween::To(t.gameObject(), [&] { return number; }, [&](float v) { number = v; }, 4.0f, 1.0f)
        .OnComplete([&] { anyCompleted = true; });
    // This one runs on real time, so the test also shows that KillAll reaches tweens on both
    // clocks.
    Tween::Scale(t, 2.0f, 1.0f).SetUpdate(true).OnComplete([&] { anyCompleted = true; });
    Run(0.25);
    const float numberAtKill = number;
    const Vec3 scaleAtKill = t.localScale();
    EXPECT_EQ(Tween::KillAll(), 2);
    Run(2.0);
    EXPECT_EQ(number, numberAtKill);
    EXPECT_EQ(t.localScale(), scaleAtKill);
    EXPECT_FALSE(anyCompleted);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadAfterIt) {
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.4);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    t.SetLocalPosition({6, 0, 0});  // moved while the tween still waits
    Run(0.6);                       // 0.5 s of the move have run
    // Half the move from 6 to 10 gives 8. Had the start been read when the tween was created, x
    // would be 5 here.
    EXPECT_NEAR(t.localPosition().x, 8.0f, 1e-3f);
    Run(0.5);
    EXPECT_EQ(t.localPosition().x, 10.0f);
}

TEST_F(TweenTest, LoopsEndWhereTheirKindSays) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // A yoyo turns back on every second pass, so an even count ends at the start and an odd one at
    // the target; a restart always ends at the target.
    for (const Case c : {Case{2, LoopType::Yoyo, 0.0f}, Case{3, LoopType::Yoyo, 10.0f}, Case{2, LoopType::Restart, 10.0f}}) {
        t.SetLocalPosition(Vec3(0.0f));
        int completions = 0;
        Tween::LocalMove(t, {10, 0, 0}, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        // Stops 0.1 s before the last pass ends, at 0.9 s for two loops and 1.4 s for three. The
        // callback must still be waiting, as it belongs to the whole set of loops and not to each
        // pass.
        Run(0.5 * c.loops - 0.1);
        EXPECT_EQ(completions, 0) << c.loops;
        Run(0.2);
        EXPECT_EQ(completions, 1) << c.loops;
        EXPECT_EQ(t.localPosition().x, c.end) << c.loops;
    }
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    bool completed = false;
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Image& image = GameObject::Create("Img").AddComponent<Image>();
    Tween::Fade(image, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    Run(0.2);
    // From here on the fixture's object and t refer to a destroyed object, so nothing below may
    // use them.
    GameObject::Destroy(&object);
    GameObject::Destroy(&image.gameObject());
    Run(2.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, BlendableMovesAddUp) {
    t.SetPosition({1, 1, 0});
    // Each of these adds its own share to the position, so both can run on one transform: 1 + 2 =
    // 3 in x and 1 + 3 = 4 in y. Tweens that wrote absolute positions would overwrite each other.
    Tween::BlendableMoveBy(t, {2, 0, 0}, 0.4f);
    Tween::BlendableMoveBy(t, {0, 3, 0}, 0.6f).SetEase(Ease::InCubic);
    Run(1.0);
    EXPECT_NEAR(t.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(t.position().y, 4.0f, 1e-4f);
}

TEST_F(TweenTest, WidgetTweensReachTheirValuesAndTheSliderClamps) {
    Image& image = object.AddComponent<Image>();
    Slider& slider = GameObject::Create("Bar").AddComponent<Slider>();
    RectTransform& rect = RectTransform::On(GameObject::Create("Label"));
    Tween::Fade(image, 0.0f, 0.0f);  // zero length: opaque-to-clear on the next step
    Tween::SliderValue(slider, 1.4f, 0.3f);
    Tween::AnchorPosY(rect, -256.2f, 1.0f).SetEase(Ease::Linear);
    engine.Tick(0.01);
    EXPECT_EQ(image.color.a, 0.0f);
    Run(1.0);
    // The tween aims at 1.4, but the slider holds its value to its upper limit of 1.
    EXPECT_EQ(slider.value(), 1.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -256.2f);
    EXPECT_EQ(rect.anchoredPosition().x, 0.0f);
}

TEST_F(TweenTest, BadDurationIsReportedAndCompletesAtOnce) {
    LogCapture log;
    bool completed = false;
    // A NaN duration can't be counted down, so it is logged and the tween then behaves like one of
    // zero length: the next tick puts it on the target and runs the callback.
    Tween::LocalMove(t, {5, 0, 0}, std::nanf("")).OnComplete([&] { completed = true; });
    engine.Tick(0.01);
    EXPECT_TRUE(log.Contains("duration"));
    EXPECT_TRUE(completed);
    EXPECT_EQ(t.localPosition().x, 5.0f);
}

TEST_F(TweenTest, ChainedTweenFromACallbackRuns) {
    // Grow, then shrink to nothing: the second tween starts from the first's end.
    Tween::Scale(t, 1.1f, 0.1f).OnComplete([this] { Tween::Scale(t, 0.0f, 0.2f); });
    Run(0.5);
    EXPECT_EQ(t.localScale(), Vec3(0.0f));
}

}  // namespace

namespace {

/// Counts money up on screen with a number tween, as a result screen does.
class Counter : public Component {
public:
    // Must be set before Start runs, since Start copies the pointer into the setter.
    int* writes = nullptr;
    void Start() override {
        // The setter captures the pointer by value and not the component. If it ran after the
        // component was destroyed, it would still count into the test's live integer, and the test
        // could detect it.
        Tween::To(*this, [] { return 0.0f; }, [w = writes](float) { ++*w; }, 100.0f, 1.0f);
    }
};

TEST_F(TweenTest, ANumberTweenEndsTheMomentItsOwnerIsDestroyed) {
    struct Case {
        const char* what;
        bool wholeObject;
    };
    for (const Case c : {Case{"its object", true}, Case{"the component alone", false}}) {
        int writes = 0;
        GameObject& screen = GameObject::Create("Screen");
        Counter& counter = screen.AddComponent<Counter>();
        counter.writes = &writes;
        Run(0.2);
        ASSERT_GT(writes, 0) << c.what;
        EXPECT_TRUE(Tween::IsTweening(counter));
        if (c.wholeObject) {
            GameObject::Destroy(&screen);
        } else {
            GameObject::Destroy(&counter);
        }
        // Taken right after Destroy with no tick between, so even a single late write shows up.
        const int before = writes;
        Run(1.0);
        EXPECT_EQ(writes, before) << c.what << ": the setter ran after its owner went";
        EXPECT_EQ(Tween::ActiveCount(), 0) << c.what;
        // Destroying only the component leaves its object behind, so that case has to remove it
        // here.
        if (!c.wholeObject) GameObject::Destroy(&screen);
    }
}

}  // namespace
