/*
 * Drives toggles, sliders, image fills and buttons inside a running engine and checks what a
 * caller or a player would see. The fixtures put widgets on the canvas that UIFixture provides and
 * tick once before the test body starts. Listeners write into fixture members, so a test acts,
 * then compares the recorded calls or the click count. Taps use the same centre-based coordinates
 * as the positions given to AddImage, while the finger itself works in screen coordinates.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UIFixture.h"

namespace {

// Starts with A on, B off and nothing recorded, which is the state the tests count from.
class ToggleGroupTest : public UIFixture {
protected:
    ToggleGroupTest() {
        GameObject& g = GameObject::Create("Group", &canvas->transform());
        group = &g.AddComponent<ToggleGroup>();
        a = MakeToggle("A", {-200, 0});
        b = MakeToggle("B", {200, 0});
        // Set without notifying, since the tests compare the whole of calls and an "A+" from the
        // set-up would stand in front of what they expect.
        a->SetIsOnWithoutNotify(true);
        engine.Tick(1.0 / 60.0);
    }
    Toggle* MakeToggle(const std::string& name, Vec2 at) {
        Image& face = AddImage(name.c_str(), at, {150, 150});
        Toggle& t = face.gameObject().AddComponent<Toggle>();
        t.group = group;
        // The name is captured by value because the reference ends with this call, while the
        // listener runs later. An entry is the name plus the new state: "A-" means A went off.
        t.onValueChanged.AddListener([this, name](bool on) { calls.push_back(name + (on ? "+" : "-")); });
        return &t;
    }

    ToggleGroup* group = nullptr;
    Toggle* a = nullptr;
    Toggle* b = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ToggleGroupTest, SwitchingOneOnSwitchesTheOldOneOffFirst) {
    b->SetIsOn(true);
    // Comparing the whole list checks the order and also that neither toggle reports twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"A-", "B+"}));
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());

    calls.clear();
    Tap({-200, 0});  // a tap on A does the same through the pointer
    EXPECT_EQ(calls, (std::vector<std::string>{"B-", "A+"}));
}

TEST_F(ToggleGroupTest, SettingItsOwnStateOrLeavingTheGroupEmptyCallsNothing) {
    a->SetIsOn(true);   // already on
    b->SetIsOn(false);  // already off
    a->SetIsOn(false);  // the only one on, in a group that may not be empty
    Tap({-200, 0});     // tapping the one that is on
    // One check at the end covers all four steps, because an entry from any of them would still be
    // in the list.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(a->isOn());
}

TEST_F(ToggleGroupTest, NonInteractableToggleIgnoresTaps) {
    b->interactable = false;
    Tap({200, 0});
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(b->isOn());
}

TEST_F(ToggleGroupTest, SwitchedOnWhileHiddenTheLatestWinsWhenShown) {
    // The shop's set-up: the group's screen is hidden, the saved colour's toggle is switched on.
    group->gameObject().SetActive(false);
    Toggle* c = MakeToggle("C", {0, 300});
    // The group's object is already inactive, so each toggle moved under it becomes hidden too.
    c->gameObject().transform().SetParent(&group->transform(), false);
    a->transform().SetParent(&group->transform(), false);
    b->transform().SetParent(&group->transform(), false);
    b->SetIsOn(true);
    // While hidden, the one-on rule rests: B reports itself and nothing switches A off yet, so
    // both are on for now.
    EXPECT_EQ(calls, (std::vector<std::string>{"B+"}));
    group->gameObject().SetActive(true);  // first show
    engine.Tick(1.0 / 60.0);
    // The list was not cleared, so showing the group added just "A-". B stays on without a second
    // report.
    EXPECT_EQ(calls, (std::vector<std::string>{"B+", "A-"}));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());

    // Only the toggle hidden this time: it wins as it comes back.
    calls.clear();
    // The group stays shown, so B is still on when C is switched on out of sight. "C+" comes from
    // SetIsOn and "B-" from the return of C, the reverse of the order between visible toggles. No
    // tick is needed in between.
    c->gameObject().SetActive(false);
    c->SetIsOn(true);
    c->gameObject().SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"C+", "B-"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{c}));
}

TEST(SliderAndFill, ClampToTheirRanges) {
    Engine engine;
    Slider& slider = GameObject::Create("Slider").AddComponent<Slider>();
    Image& image = GameObject::Create("Fill").AddComponent<Image>();
    struct Case {
        float in;
        float sliderValue;
        float fill;
    };
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;
    // Infinity is treated as a number above the maximum and ends at 1, unlike the not-a-number
    // input further down.
    for (const Case c : {Case{0.4f, 0.4f, 0.4f}, Case{1.3f, 1.0f, 1.0f}, Case{-0.2f, 0.0f, 0.0f},
                         Case{INFINITY, 1.0f, 1.0f}}) {
        slider.SetValue(c.in);
        image.SetFillAmount(c.in);
        EXPECT_EQ(slider.value(), c.sliderValue) << c.in;
        EXPECT_EQ(image.fillAmount(), c.fill) << c.in;
    }
    // Created after the table, so it counts only the messages of the calls below.
    LogCapture log;
    slider.SetValue(0.5f);
    slider.SetValue(std::nanf(""));
    image.SetFillAmount(std::nanf(""));
    // The slider refuses the bad value and keeps the 0.5 set just before.
    EXPECT_EQ(slider.value(), 0.5f);
    // The fill does not keep its old amount: the last row of the table left it at 1, and the bad
    // value turned it into 0.
    EXPECT_EQ(image.fillAmount(), 0.0f);
    EXPECT_EQ(log.Count("not a number"), 2);
    // A maximum lowered later still bounds what is read.
    slider.maxValue = 0.25f;
    // There is no SetValue after the maximum drops from 1 to 0.25, so the stored 0.5 has to be
    // bounded by the getter.
    EXPECT_EQ(slider.value(), 0.25f);
}

TEST_F(UIFixture, SliderFillFollowsTheValue) {
    Image& back = AddImage("Bar", {0, 0}, {800, 60});
    // The fill has no size of its own, so the width measured below can only come from the slider.
    Image& fill = AddImage("Fill", {0, 0}, {0, 0}, &back.transform());
    Slider& slider = back.gameObject().AddComponent<Slider>();
    slider.fillRect = &fill.rectTransform();
    slider.SetValue(0.25f);
    const UIRect r = fill.rectTransform().RectInCanvas();
    // The bar is 800 wide around 0, from -400 to 400. A quarter of it is 200, so the fill ends at
    // -200.
    EXPECT_NEAR(r.min.x, -400.0f, 1e-3f);
    EXPECT_NEAR(r.max.x, -200.0f, 1e-3f);
}

// One button of 400 by 200 at the centre, so it reaches 200 to either side and 100 up and down.
// The tap positions in the tests are chosen around these edges.
class PointerTest : public UIFixture {
protected:
    PointerTest() {
        Image& face = AddImage("Button", {0, 0}, {400, 200});
        button = &face.gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        engine.Tick(1.0 / 60.0);
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerTest, ClickIsPressAndReleaseOnTheSameWidget) {
    Tap({0, 0});
    Tap({190, 90});   // inside, near the corner
    Tap({210, 0});    // outside
    EXPECT_EQ(clicks, 2);

    // Pressed on the button, released elsewhere: no click.
    const Vec2 on = canvas->CanvasToScreen({0, 0});
    const Vec2 off = canvas->CanvasToScreen({0, 500});
    finger.PressAt(on.x, on.y);
    // Press, move and release get a tick each, so that they are seen as three separate frames.
    engine.Tick(1.0 / 60.0);
    finger.MoveTo(off.x, off.y);
    engine.Tick(1.0 / 60.0);
    finger.Release();
    engine.Tick(1.0 / 60.0);
    // Still the two clicks of the taps above.
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ShownBlockerSwallowsEveryPressAndHiddenItLetsThemThrough) {
    // A plain image with no button on it, which is enough to stop a press. Its size is zero until
    // Stretch makes it cover its parent.
    Image& blocker = AddImage("Blocker", {0, 0}, {0, 0});
    blocker.rectTransform().Stretch();
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    blocker.gameObject().SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TopmostWidgetTakesThePressAndDisabledOnesSwallowIt) {
    // Added after the fixture's button, so it lies on top. It covers 50 units to each side of the
    // centre, and the tap at 100 further down misses it but still meets the button behind.
    Image& over = AddImage("Over", {0, 0}, {100, 100});
    Button& top = over.gameObject().AddComponent<Button>();
    int topClicks = 0;
    top.onClick.AddListener([&] { ++topClicks; });
    Tap({0, 0});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);

    top.interactable = false;  // a locked item: the press stops there, unanswered
    Tap({0, 0});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0) << "a tap on a disabled widget must not reach the one behind it";
    EXPECT_FALSE(top.isPressed());

    Tap({100, 0});  // beside it, the button below still answers
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ShrunkOrRotatedWidgetsAreHitWhereTheyAreDrawn) {
    RectTransform& rect = button->rectTransform();
    rect.SetLocalEulerAngles({0, 0, 90});  // now 200 wide, 400 tall
    Tap({0, 180});
    // Inside the button before the turn (180 is less than 200), outside after it, where the half
    // width is 100. Only the tap at 180 up counts.
    Tap({180, 0});
    EXPECT_EQ(clicks, 1);
    rect.SetLocalScale(Vec3(0.0f));  // scaled to nothing: cannot be hit
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
