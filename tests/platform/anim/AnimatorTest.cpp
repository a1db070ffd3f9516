/*
 * Plays animation states on a small dialog and checks the values they write, the events they fire
 * and how bad data is reported. The fixture builds the dialog, its panel and a badge, and gives
 * the animator one closing state. A test starts a state with Play, and Run then ticks the engine
 * in steps of 0.01 s. Events name an operation, which is looked up in ComponentOperations and
 * calls the dialog.
 */
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ComponentOperations.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

/// A dialog whose close animation tells it when it is done.
class TestDialog : public Component {
public:
    int done = 0;
    // Switches the animator off from within the animator's own event, so the animator has to cope
    // with being disabled while it fires one.
    void AnimationDone() {
        ++done;
        if (Animator* a = GetComponent<Animator>()) a->SetEnabled(false);
    }
};

// Track paths are relative to the animator's object, and an empty path is that object itself. The
// state runs for 0.5 s with its event on the last moment, while the badge goes off halfway, at
// 0.25 s.
AnimatorState CloseState() {
    AnimatorState s;
    s.name = "Close";
    s.tracks.push_back({"", AnimatedProperty::Scale, {{0.0f, Vec3(1.0f)}, {0.5f, Vec3(0.0f)}}});
    s.tracks.push_back({"Panel", AnimatedProperty::Alpha, {{0.0f, Vec3(1.0f)}, {0.5f, Vec3(0.0f)}}});
    s.tracks.push_back({"Panel", AnimatedProperty::AnchoredPosition, {{0.0f, {0, 0, 0}}, {0.5f, {0, -200, 0}}}});
    s.tracks.push_back({"Panel/Badge", AnimatedProperty::Active, {{0.0f, Vec3(1.0f)}, {0.25f, Vec3(0.0f)}}});
    s.events.push_back({0.5f, "AnimationDone"});
    return s;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        ComponentOperations::Register<TestDialog>("AnimationDone", [](TestDialog& d) { d.AnimationDone(); });
        GameObject& panelObject = GameObject::Create("Panel", &dialogObject.transform());
        panel = &RectTransform::On(panelObject);
        group = &panelObject.AddComponent<CanvasGroup>();
        badge = &GameObject::Create("Badge", panel);
        dialog = &dialogObject.AddComponent<TestDialog>();
        anim = &dialogObject.AddComponent<Animator>();
        anim->states.push_back(CloseState());
    }
    // Adding 0.5 rounds to the nearest tick. Without it 0.29 * 100, which comes out just below 29,
    // would be cut to 28.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) engine.Tick(0.01);
    }

    // The engine is declared first because members are initialised in order, and Create in the
    // next line needs a running engine.
    Engine engine{EngineConfig{3}};
    GameObject& dialogObject = GameObject::Create("Dialog");
    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* badge = nullptr;
    TestDialog* dialog = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlaysAStateByNameAndItsEventCallsTheDialog) {
    anim->Play("Close");
    Run(0.3);
    // 0.3 s is 60% of the way, so scale and alpha are 1 - 0.6 = 0.4 and the panel is at -200 * 0.6
    // = -120. The tolerances equal one tick's movement: 0.02 and 4 units.
    EXPECT_NEAR(dialogObject.transform().localScale().x, 0.4f, 0.02f);
    EXPECT_NEAR(group->alpha, 0.4f, 0.02f);
    EXPECT_NEAR(panel->anchoredPosition().y, -120.0f, 4.0f);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(dialog->done, 0);
    Run(0.3);
    EXPECT_EQ(dialog->done, 1);
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(dialogObject.transform().localScale(), Vec3(0.0f));
    Run(1.0);
    EXPECT_EQ(dialog->done, 1);  // the event fires once
}

TEST_F(AnimatorTest, SwitchedOffItHoldsStillAndOnAgainItRestartsItsDefault) {
    anim->defaultState = "Close";
    anim->Play("Close");
    Run(0.1);
    anim->SetEnabled(false);
    const Vec3 held = dialogObject.transform().localScale();
    Run(0.5);
    EXPECT_EQ(dialogObject.transform().localScale(), held);
    EXPECT_EQ(dialog->done, 0);
    anim->SetEnabled(true);
    // No tick runs between SetEnabled and this check, so enabling must itself apply the first
    // pose.
    EXPECT_EQ(dialogObject.transform().localScale(), Vec3(1.0f));  // back at the start at once
    EXPECT_EQ(anim->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, BadStateDataIsReportedNotFatal) {
    LogCapture log;
    anim->Play("Open");
    EXPECT_TRUE(log.Contains("no state named 'Open'"));
    EXPECT_TRUE(anim->currentState().empty());

    AnimatorState broken;
    broken.name = "Broken";
    // Combines a path that leads nowhere, a track without keys and an unknown operation; ten ticks
    // must get through all three.
    broken.tracks.push_back({"Nowhere", AnimatedProperty::Scale, {{0.0f, Vec3(2.0f)}}});
    broken.tracks.push_back({"", AnimatedProperty::Scale, {}});
    broken.events.push_back({0.0f, "NoSuchOperation"});
    anim->states.push_back(broken);
    anim->Play("Broken");
    Run(0.1);
    EXPECT_EQ(log.Count("missing object 'Nowhere'"), 1);  // once, not every frame
    EXPECT_EQ(log.Count("NoSuchOperation"), 1);
}

TEST_F(AnimatorTest, LoopingStateWrapsAndRealTimeIgnoresTheTimeScale) {
    AnimatorState pulse;
    pulse.name = "Pulse";
    pulse.loop = true;
    pulse.tracks.push_back({"", AnimatedProperty::Scale, {{0.0f, Vec3(1.0f)}, {1.0f, Vec3(2.0f)}}});
    anim->states.push_back(pulse);
    anim->useRealTime = true;
    engine.clock().timeScale = 0.0f;
    anim->Play("Pulse");
    Run(1.25);
    // After 1.25 s the one-second loop is 0.25 s into its second round, so the scale is 1.25;
    // without the wrap it would rest at 2. A frozen game clock must not matter here.
    EXPECT_NEAR(dialogObject.transform().localScale().x, 1.25f, 0.02f);
    EXPECT_TRUE(anim->isPlaying());
}

}  // namespace
