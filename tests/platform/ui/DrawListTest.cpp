/*
 * Builds small canvases, lets the engine tick, and checks the flat list of draw items that Canvas
 * produces from the widget tree. The first test covers order, colour and position; the second runs
 * a ready-made screen and taps its widgets, with the engine and input helpers coming from
 * UIFixture.
 */
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "testscenes/UITestScreen.h"
#include "tests/platform/ui/UIFixture.h"

namespace {

TEST_F(UIFixture, DrawListIsBackToFrontWithGroupAlphaAndStateTint) {
    Image& panel = AddImage("Panel", {0, 0}, {600, 600});
    CanvasGroup& fade = panel.gameObject().AddComponent<CanvasGroup>();
    fade.alpha = 0.5f;
    Image& face = AddImage("Face", {0, 0}, {200, 100}, &panel.transform());
    face.gameObject().AddComponent<Button>().interactable = false;
    GameObject& labelObject = GameObject::Create("Label", &face.transform());
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.text = "<color=#ffea00>X2</color> Great";
    label.color = {1, 1, 1, 0.8f};
    // An inactive object must add no item, which is why the list below holds three and not four.
    AddImage("Hidden", {0, 0}, {10, 10}).gameObject().SetActive(false);
    engine.Tick(1.0 / 60.0);

    const UIDrawList list = Canvas::BuildAllDrawLists();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].kind, UIDrawItem::Kind::Image);
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    // The group's 0.5 is multiplied by the 0.5 of the disabled button's tint, giving 0.25.
    EXPECT_FLOAT_EQ(list.items[1].color.a, 0.5f * 0.5f);  // greyed out: not interactable
    EXPECT_LT(list.items[1].color.r, 1.0f);
    const UIDrawItem& text = list.items[2];
    ASSERT_EQ(text.kind, UIDrawItem::Kind::Text);
    ASSERT_EQ(text.runs.size(), 2u);
    // 0.8 * 0.5 = 0.4: the label sits under the disabled button but takes only the group's fade,
    // not the button's tint.
    EXPECT_FLOAT_EQ(text.runs[0].color.a, 0.8f * 0.5f);  // the tag's hue, the label's fade
    EXPECT_FLOAT_EQ(text.runs[0].color.b, 0.0f);
    // Window pixels: the canvas is half size, centred in a 540 x 960 window.
    EXPECT_NEAR(list.items[1].corners[0].x, 270 - 50, 1e-3f);
    EXPECT_NEAR(list.items[1].corners[2].y, 480 + 25, 1e-3f);
}

TEST_F(UIFixture, TestScreenBuildsEveryWidgetAndWorks) {
    UITestScreen& screen = UITestScreen::Build();
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(screen.toggleA->isOn());
    EXPECT_FALSE(screen.toggleB->isOn());
    EXPECT_EQ(screen.filled->fillAmount(), 0.7f);
    EXPECT_TRUE(Tween::IsTweening(screen.pulsing->transform()));

    const Vec2 button = screen.button->rectTransform().RectInCanvas().center();
    const Vec2 toggleB = screen.toggleB->rectTransform().RectInCanvas().center();
    Tap(button);
    Tap(toggleB);
    EXPECT_EQ(screen.clicks, 1);
    EXPECT_TRUE(screen.toggleB->isOn());
    // Nobody tapped A: turning B on has to switch A off.
    EXPECT_FALSE(screen.toggleA->isOn());

    const UIDrawList list = Canvas::BuildAllDrawLists();
    bool spriteRun = false;
    for (const UIDrawItem& item : list.items) {
        for (const TextRun& run : item.runs) spriteRun = spriteRun || run.sprite == 1;
    }
    EXPECT_TRUE(spriteRun);
}

}  // namespace
