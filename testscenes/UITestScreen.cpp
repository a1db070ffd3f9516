/*
 * Builds the widget screen object by object under one canvas and records the widgets in a
 * UITestScreen that stays alive after the call. The helpers at the top create a child object, give
 * it a rect and add its component; Build then adds behaviour such as Button, Toggle or Slider to
 * the same object as the image. The click listener writes back into the stored struct, which is
 * how a caller sees that a press arrived.
 */
#include "testscenes/UITestScreen.h"

#include <memory>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace {

// RectTransform::On comes first because the size and position are set on the rect it returns for
// the object.
RectTransform& Place(GameObject& object, Vec2 anchoredPosition, Vec2 size) {
    RectTransform& rect = RectTransform::On(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchoredPosition);
    return rect;
}

// With an empty `sprite` the image keeps its default sprite and shows just the colour; otherwise
// the name is looked up in the "UI" set.
Image& AddImage(const std::string& name, Transform& parent, Vec2 at, Vec2 size, Color color,
                const std::string& sprite = "") {
    GameObject& go = GameObject::Create(name, &parent);
    Place(go, at, size);
    Image& image = go.AddComponent<Image>();
    image.color = color;
    if (!sprite.empty()) image.sprite = {"UI", sprite};
    return image;
}

// The label stretches over its parent, so it follows the parent's size and needs none of its own.
TextLabel& AddLabel(const std::string& name, Transform& parent, const std::string& text, float fontSize) {
    GameObject& go = GameObject::Create(name, &parent);
    RectTransform::On(go).Stretch();
    TextLabel& label = go.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

// The toggle sits on the box, and the check mark is a child it uses as its graphic. The check is
// 90 wide in a box of 140, and it takes no raycasts, so a tap on the mark reaches the box below
// it.
Toggle& AddToggle(const std::string& name, Transform& parent, Vec2 at, ToggleGroup& group) {
    Image& box = AddImage(name, parent, at, {140, 140}, Color(1.0f), "button_grey");
    box.type = ImageType::Sliced;
    Image& check = AddImage("Check", box.transform(), {0, 0}, {90, 90}, {0.15f, 0.8f, 0.3f, 1.0f}, "icon_check");
    check.raycastTarget = false;
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.graphic = &check;
    toggle.group = &group;
    return toggle;
}

}  // namespace

UITestScreen& UITestScreen::Build() {
    // The screen lives as long as the scene: keep it with the canvas object.
    static std::unique_ptr<UITestScreen> screen;
    // A further call replaces the struct and ends the life of the one before, so references
    // returned earlier must not be used after it.
    screen = std::make_unique<UITestScreen>();
    UITestScreen& s = *screen;

    GameObject& root = GameObject::Create("TestCanvas");
    RectTransform::On(root);
    s.canvas = &root.AddComponent<Canvas>();
    Transform& canvas = root.transform();

    Image& background = AddImage("Background", canvas, {0, 0}, {0, 0}, {0.176f, 0.561f, 0.839f, 1.0f});
    // The zero size passed above is just a placeholder; stretching makes the background cover the
    // canvas.
    background.rectTransform().Stretch();
    background.raycastTarget = false;

    Image& buttonFace = AddImage("Button", canvas, {0, 650}, {600, 180}, Color(1.0f), "button_orange");
    buttonFace.type = ImageType::Sliced;
    s.button = &buttonFace.gameObject().AddComponent<Button>();
    AddLabel("Label", buttonFace.transform(), "PLAY", 80);
    // The listener captures the struct by reference; this outlasts Build because the static
    // pointer owns the struct on the heap.
    s.button->onClick.AddListener([&s] { ++s.clicks; });

    GameObject& groupObject = GameObject::Create("Toggles", &canvas);
    Place(groupObject, {0, 380}, {500, 160});
    s.group = &groupObject.AddComponent<ToggleGroup>();
    // The centres lie 240 apart and each box is 140 wide, which leaves a gap of 100 between the
    // toggles.
    s.toggleA = &AddToggle("ToggleA", groupObject.transform(), {-120, 0}, *s.group);
    s.toggleB = &AddToggle("ToggleB", groupObject.transform(), {120, 0}, *s.group);
    // Sets the starting choice without calling the listeners, as no user has switched anything
    // yet.
    s.toggleA->SetIsOnWithoutNotify(true);

    Image& track = AddImage("Slider", canvas, {0, 150}, {800, 60}, Color(1.0f), "bar_back");
    track.type = ImageType::Sliced;
    Image& fill = AddImage("Fill", track.transform(), {0, 0}, {0, 0}, {0.35f, 0.9f, 0.3f, 1.0f}, "bar");
    fill.type = ImageType::Sliced;
    fill.raycastTarget = false;
    s.slider = &track.gameObject().AddComponent<Slider>();
    // The fill rect is attached before the value is set, so the bar is already known when the
    // slider gets 0.65.
    s.slider->fillRect = &fill.rectTransform();
    s.slider->SetValue(0.65f);

    s.filled = &AddImage("Filled", canvas, {-250, -200}, {300, 300}, {1.0f, 0.85f, 0.1f, 1.0f}, "circle");
    s.filled->type = ImageType::Filled;
    s.filled->fillMethod = FillMethod::Radial360;
    s.filled->fillOrigin = 2;  // from the top
    s.filled->SetFillAmount(0.7f);

    GameObject& labelBox = GameObject::Create("RichLabel", &canvas);
    Place(labelBox, {215, -200}, {640, 120});
    TextLabel& rich = labelBox.AddComponent<TextLabel>();
    rich.text = "<sprite=1> +150 <color=#ffea00>X2</color> GOOD";
    rich.fontSize = 64;
    rich.spriteSet = "UI";
    s.label = &rich;

    s.pulsing = &AddImage("Pulse", canvas, {0, -600}, {300, 300}, Color(1.0f), "coin");
    Transform& pulse = s.pulsing->transform();
    // A loop count of -1 repeats without end. Yoyo runs the fade forth and back, so the alpha does
    // not jump where one pass meets the next.
    Tween::PunchScale(pulse, Vec3(0.4f), 0.6f).SetLoops(-1);
    Tween::Fade(*s.pulsing, 0.2f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    return s;
}
