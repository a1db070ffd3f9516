/*
 * Feeds the screen optimizer frames at chosen rates and checks the resolution it picks and the
 * text on its labels. The virtual clock makes each rate exact, so the three second limit can be
 * hit to the frame. A check begins with CheckFPS, gathers samples and decides once; the fixed
 * changes work without it. The last test starts the check through a trigger component when a race
 * begins.
 */
#include "services/ScreenOptimizer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"

namespace {

// A 1080 x 1920 phone; every test starts at full resolution.
class ScreenOptimizerTest : public EngineTest {
protected:
    void SetUp() override {
        // The base creates the engine, which has to exist before objects can be made.
        EngineTest::SetUp();
        Screen::SetWindowSize(1080, 1920);
        Screen::SetResolution(1080, 1920);
        // Made switched off so that its labels are in place when it wakes, as from a template.
        GameObject& go = GameObject::Create("Screen Optimizer", nullptr, false);
        for (Ref<TextLabel>* slot : {&fps, &average, &before, &after}) {
            *slot = &GameObject::Create("Label").AddComponent<TextLabel>();
        }
        // The object is still switched off, so the labels can be assigned before the component
        // wakes and stores the start size.
        optimizer = &go.AddComponent<ScreenOptimizer>();
        optimizer->fpsText = fps;
        optimizer->avgFpsText = average;
        optimizer->reso = before;
        optimizer->resoAfter = after;
        go.SetActive(true);
    }
    void TearDown() override {
        // Screen size is static state, so it is put back for the tests that follow.
        Screen::SetWindowSize(540, 960);
        Screen::SetResolution(540, 960);
        EngineTest::TearDown();
    }
    // Frames at a steady rate: long enough for the smoothed rate to settle on it.
    void Frames(int count, float rate) { Tick(count, 1.0 / rate); }
    std::string Size() const { return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()); }

    ScreenOptimizer* optimizer = nullptr;
    Ref<TextLabel> fps, average, before, after;
};

TEST_F(ScreenOptimizerTest, WithoutACheckTheResolutionStaysWhileTheRateIsShown) {
    EXPECT_EQ(optimizer->scrWidth, 1080);
    EXPECT_EQ(optimizer->scrHeight, 1920);
    // 400 frames at 14.6 per second are about 27 s, far past the decision time, and 14.6 is shown
    // rounded as 15.
    Frames(400, 14.6f);
    EXPECT_EQ(fps->text, "FPS: 15");
    EXPECT_EQ(Size(), "1080x1920");
    EXPECT_FALSE(optimizer->scrn);
    EXPECT_EQ(optimizer->fCount, 0);
    EXPECT_EQ(before->text, "Resolution\n1080x1920");
}

TEST_F(ScreenOptimizerTest, ACheckStartedLateDecidesOnItsFirstFrameFromOneSample) {
    struct Case {
        float rate;
        const char* size;
    };
    // Against the width of 1080, the expected sizes are a half, full size, two thirds and 0.4.
    for (const Case& c : {Case{14.6f, "540x960"}, Case{29.2f, "1080x1920"}, Case{19.6f, "720x1280"},
                          Case{8.0f, "432x768"}}) {
        SCOPED_TRACE(c.rate);
        Screen::SetResolution(1080, 1920);
        // One optimizer serves all four cases. Its flags are cleared by hand because a finished
        // check would otherwise make the next CheckFPS do nothing.
        optimizer->checkFPS = optimizer->firstCheck = optimizer->scrn = false;
        optimizer->aFps = 0.0f;
        optimizer->fCount = 0;
        after->text.clear();
        Frames(400, c.rate);  // well past 3 s
        optimizer->CheckFPS();
        Frames(1, c.rate);
        EXPECT_TRUE(optimizer->scrn);
        EXPECT_FALSE(optimizer->checkFPS);
        EXPECT_EQ(optimizer->fCount, 1);
        EXPECT_EQ(Size(), c.size);
        EXPECT_EQ(after->text, std::string("ResoAfter\n") + c.size);
        // The average of that one sample.
        ASSERT_EQ(average->text.rfind("AVGFPS:\n", 0), 0u);
        // The prefix "AVGFPS:\n" is 8 characters long, so the number starts at index 8. With one
        // sample the average equals the current rate.
        EXPECT_FLOAT_EQ(std::stof(average->text.substr(8)), optimizer->fps);
        EXPECT_NEAR(optimizer->fps, c.rate, 0.01f);
    }
}

TEST_F(ScreenOptimizerTest, AnEarlyCheckSamplesWithTwoPassesAFrameUntilThreeSecondsThenNeverAgain) {
    // Frames of 1/32 s add up exactly.
    Frames(32, 32.0f);  // t = 1 s
    optimizer->CheckFPS();
    // 1 s + 31 × 1/16 s = 2.9375 s, just short of the limit; the next frame reaches exactly 3 s
    // and decides.
    Frames(31, 32.0f);  // each frame adds 1/16 s while checking
    EXPECT_FALSE(optimizer->scrn);
    EXPECT_EQ(optimizer->fCount, 31);
    Frames(1, 32.0f);
    EXPECT_TRUE(optimizer->scrn);
    EXPECT_EQ(optimizer->fCount, 32);
    EXPECT_EQ(Size(), "1080x1920");

    // A slower device later in the run changes nothing on its own, and a second call starts nothing.
    optimizer->CheckFPS();
    Frames(400, 10.0f);
    EXPECT_FALSE(optimizer->checkFPS);
    EXPECT_EQ(optimizer->fCount, 32);
    EXPECT_EQ(Size(), "1080x1920");
}

TEST_F(ScreenOptimizerTest, FixedChangesAlwaysScaleTheStartSize) {
    optimizer->ChangeResolutionTo75();
    EXPECT_EQ(Size(), "810x1440");
    EXPECT_EQ(after->text, "ResoAfter\n810x1440\n75%");
    // Half of the start size 1080 is 540. Halving the current 810 would give 405, so the steps do
    // not add up.
    optimizer->ChangeResolution50();
    EXPECT_EQ(after->text, "ResoAfter\n540x960\n50%");
    optimizer->ChangeResolutionNormal();
    EXPECT_EQ(Size(), "1080x1920");
    EXPECT_EQ(after->text, "ResoAfter\n1080x1920\n100%");
    EXPECT_FALSE(optimizer->firstCheck);
}

TEST_F(ScreenOptimizerTest, FramesWithoutGameTimeDoNotBreakTheRateOrTheDecision) {
    engine->clock().timeScale = 0.0f;
    Frames(10, 60.0f);
    EXPECT_EQ(fps->text, "FPS: 1000000000");  // endless, shown capped
    optimizer->CheckFPS();
    engine->clock().timeScale = 1.0f;
    // 200 frames at 60 per second are over 3.3 s of game time, so the decision falls within them.
    // The endless rate from the pause must not spoil it.
    Frames(200, 60.0f);
    EXPECT_TRUE(optimizer->scrn);
    EXPECT_EQ(Size(), "1080x1920");
}

}  // namespace

#include "core/GameManager.h"
#include "core/ResolutionCheckTrigger.h"

namespace {

TEST_F(ScreenOptimizerTest, TheCheckStartsWhenTheFirstRaceBegins) {
    optimizer->gameObject().AddComponent<ResolutionCheckTrigger>();
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    Frames(10, 60.0f);
    EXPECT_FALSE(optimizer->firstCheck);
    game->IsGameplay = true;
    // One frame is enough for the trigger to notice the race. Only about 0.2 s have passed by
    // then, so the check is still running and checkFPS is still true.
    Frames(1, 60.0f);
    EXPECT_TRUE(optimizer->checkFPS);
}

}  // namespace
