/*
 * Exercises UI screens written as JSON templates, from parsing to a live copy. A test parses a
 * template, instantiates it, ticks the engine so that layout, toggles, animation and input take
 * effect, and then reads components found by their path below the root. Two components made for
 * these tests are registered beside the platform's own, one to count an animation event and one to
 * hold references inside structs. The error cases stop at parsing, where a broken template gives
 * null and one log line. The resource root and window size are static, so the fixture sets them
 * before each test.
 */
#include <gtest/gtest.h>

#include "platform/data/AudioClip.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/host/InputState.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ComponentOperations.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIScreen.h"

namespace {

// Counts the animation events that close it.
struct ClosingProbe : Component {
    // Raised by the "Closed" operation that the fixture registers, so it counts how often the
    // event fires, not how often the state is played.
    int closed = 0;
};

// A struct that names objects of the copy, held in a list.
struct Link {
    std::string label;
    // Written in JSON as an object's path within the template, and left empty when the key is
    // absent.
    Ref<GameObject> target;
};

struct Linker : Component {
    std::vector<Link> links;
};

}  // namespace

// The registrations follow the types they name, and the names given here are the keys that the
// JSON uses. ClosingProbe lists no fields, so kScreen gives it an empty object.
GAME_COMPONENT(ClosingProbe);
// Describing the element type field by field lets Linker's list be filled from an array of JSON
// objects.
GAME_STRUCT(Link, field("label", &Link::label), field("target", &Link::target));
GAME_COMPONENT(Linker, field("links", &Linker::links));

namespace {

// "value" comes before the range on purpose: the range is applied first whatever the order.
constexpr const char* kScreen = R"({
  "name": "Screen", "rect": {},
  "components": { "Canvas": { "sortOrder": 2 } },
  "children": [
    { "name": "Play", "rect": { "anchoredPosition": [0, 600], "sizeDelta": [600, 180] },
      "components": { "Image": { "sprite": "ui/button", "type": "Sliced" }, "Button": {} },
      "children": [
        { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          "components": { "TextLabel": { "text": "<sprite=10> +150 <color=#ffea00>X1</color> GOOD",
                                         "alignment": "Left", "spriteSet": "ui" } } } ] },
    { "name": "Toggles", "rect": { "anchoredPosition": [0, 300], "sizeDelta": [500, 160] },
      "components": { "ToggleGroup": {} },
      "children": [
        { "name": "A", "rect": { "anchoredPosition": [-120, 0], "sizeDelta": [140, 140] },
          "components": { "Image": {}, "Toggle": { "group": "Toggles", "graphic": "Toggles/A/Check", "isOn": true } },
          "children": [ { "name": "Check", "rect": {}, "components": { "Image": { "raycastTarget": false } } } ] },
        { "name": "B", "rect": { "anchoredPosition": [120, 0], "sizeDelta": [140, 140] },
          "components": { "Image": {}, "Toggle": { "group": "Toggles", "isOn": true } } } ] },
    { "name": "Slider", "rect": { "anchoredPosition": [0, 0], "sizeDelta": [800, 60] },
      "components": { "Image": {},
                      "Slider": { "value": 7.6, "minValue": 0, "maxValue": 10, "wholeNumbers": true,
                                  "fillRect": "Slider/Fill" } },
      "children": [ { "name": "Fill", "rect": {}, "components": { "Image": { "raycastTarget": false } } } ] },
    { "name": "Gauge", "rect": { "anchoredPosition": [0, -300], "sizeDelta": [300, 300] },
      "components": { "Image": { "sprite": { "atlas": "ui", "name": "ring" }, "type": "Filled",
                                 "fillMethod": "Radial360", "fillAmount": 1.7 } } },
    { "name": "Dialog", "rect": { "anchoredPosition": [0, -700], "sizeDelta": [400, 200] },
      "components": {
        "CanvasGroup": {}, "ClosingProbe": {},
        "Animator": { "states": [
          { "name": "Open",
            "tracks": [ { "property": "Scale",
                          "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [1, 1, 1] } ] } ] },
          { "name": "Close",
            "tracks": [ { "property": "Alpha",
                          "keys": [ { "time": 0, "value": [1, 0, 0] }, { "time": 0.5, "value": [0, 0, 0] } ] } ],
            "events": [ { "time": 0.5, "operation": "Closed" } ] } ] },
        "AudioSource": { "clip": "Audio/SFX/Accept", "loop": true, "volume": 3, "mute": true,
                         "playOnAwake": false } } }
  ]
})";

class TemplateUITest : public ::testing::Test {
protected:
    // The members, the engine among them, are built before this body runs. The operation's name
    // must match the event in kScreen's Close state, which is how the animation reaches the probe
    // on the same object.
    TemplateUITest() {
        Resources::SetRoot(GAME_ASSET_DIR);
        UIScreen::SetWindowSize({540, 960});
        ComponentOperations::Register<ClosingProbe>("Closed", [](ClosingProbe& p) { ++p.closed; });
    }
    // The root is static and outlives the fixture, so it is put back for tests that run later in
    // the same process.
    ~TemplateUITest() override { Resources::SetRoot("assets"); }

    // Gives null when the text does not parse, so callers assert on the result before using it.
    // The fixture holds the template until the next call or the end of the test.
    GameObject* Make(const char* json = kScreen) {
        tpl = Template::Parse(json, "Screen.json");
        return tpl ? tpl->Instantiate() : nullptr;
    }
    // Looks up a component by its object's path below the root, such as "Play/Label". Null means
    // either that the path leads nowhere or that the object lacks the component.
    template <class T>
    T* At(GameObject& root, std::string_view path) {
        GameObject* object = template_paths::FindObject(root, path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Presses and releases at the object's world position, which on this canvas is already in
    // window pixels. Press and release get a tick each, so the widgets see them in separate
    // frames. The path must name an existing object.
    void Tap(GameObject& root, std::string_view path) {
        const Vec3 p = template_paths::FindObject(root, path)->transform().position();
        finger.PressAt(p.x, p.y);
        engine.Tick(1.0 / 60.0);
        finger.ReleaseAt(p.x, p.y);
        engine.Tick(1.0 / 60.0);
    }
    // Advances in ticks of 10 ms. Adding 0.5 before the cast rounds to the nearest count: 0.29 *
    // 100 comes out slightly below 29 in floating point and would otherwise be cut to 28 ticks.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) engine.Tick(0.01);
    }

    // Declared before the finger, whose initialiser needs engine.input(). Members are destroyed in
    // reverse order, so the template pointer and the finger go before the engine.
    Engine engine{EngineConfig{7}};
    ScriptedInput finger{engine.input()};
    std::shared_ptr<Template> tpl;
};

TEST_F(TemplateUITest, WidgetsLandWithTheirRectanglesAndValues) {
    GameObject* screen = Make();
    ASSERT_NE(screen, nullptr);
    engine.Tick(1.0 / 60.0);
    ASSERT_NE(screen->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(screen->GetComponent<Canvas>()->sortOrder, 2);

    // A null here would mean that the template's "rect" did not give the object a RectTransform.
    auto* play = template_paths::FindObject(*screen, "Play")->transformAs<RectTransform>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->anchoredPosition(), Vec2(0, 600));
    EXPECT_EQ(play->size(), Vec2(600, 180));
    // The stretched label is laid out in its parent's rectangle, made before it.
    EXPECT_EQ(template_paths::FindObject(*screen, "Play/Label")->transformAs<RectTransform>()->size(), Vec2(600, 180));

    Image* face = At<Image>(*screen, "Play");
    // kScreen writes sprites in two ways, as "ui/button" here and as an object with atlas and name
    // on the gauge. Both must end up as the same kind of reference.
    EXPECT_EQ(face->sprite, (SpriteRef{"ui", "button"}));
    EXPECT_EQ(face->type, ImageType::Sliced);
    Image* gauge = At<Image>(*screen, "Gauge");
    EXPECT_EQ(gauge->sprite, (SpriteRef{"ui", "ring"}));
    EXPECT_EQ(gauge->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);  // clamped by its setter

    TextLabel* label = At<TextLabel>(*screen, "Play/Label");
    EXPECT_EQ(label->alignment, TextAlignment::Left);
    const auto& runs = label->runs();
    // The text splits into sprite 10, " +150 ", the coloured "X1" and " GOOD", so the colour
    // belongs to index 2.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].sprite, 10);
    EXPECT_EQ(runs[2].text, "X1");
    EXPECT_TRUE(runs[2].hasColor);

    // Range and rounding applied before the value, though the file lists the value first.
    Slider* slider = At<Slider>(*screen, "Slider");
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    // The fill's right anchor is the value's share of the range: (8 - 0) / (10 - 0) = 0.8.
    EXPECT_NEAR(template_paths::FindObject(*screen, "Slider/Fill")->transformAs<RectTransform>()->anchorMax().x, 0.8f,
                1e-6f);

    AudioSource* source = At<AudioSource>(*screen, "Dialog");
    ASSERT_TRUE(source->clip);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);  // clamped by its setter
    EXPECT_TRUE(source->mute());
    // The clip is loaded and set to loop, but playOnAwake is false, so the tick must not have
    // started it.
    EXPECT_TRUE(Audio::Recorder()->PlaysOf(source->voice()).empty());
}

TEST_F(TemplateUITest, ToggleGroupAndButtonAnswerTheFingerAfterInstantiation) {
    GameObject* screen = Make();
    ASSERT_NE(screen, nullptr);
    int clicks = 0;
    // Listening before the first tick means that a click raised during start-up would be counted
    // too and spoil the final count of 1.
    At<Button>(*screen, "Play")->onClick.AddListener([&] { ++clicks; });
    engine.Tick(1.0 / 60.0);

    Toggle* a = At<Toggle>(*screen, "Toggles/A");
    Toggle* b = At<Toggle>(*screen, "Toggles/B");
    // Both were written on: the group keeps the first.
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    // The check mark is A's graphic, and its enabled flag follows the toggle.
    EXPECT_TRUE(At<Image>(*screen, "Toggles/A/Check")->enabled());

    std::vector<bool> aChanges;
    // Added after the group has settled, so the list holds just the one change that tapping B
    // causes in A.
    a->onValueChanged.AddListener([&](bool on) { aChanges.push_back(on); });
    Tap(*screen, "Toggles/B");
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(aChanges, std::vector<bool>{false});
    EXPECT_FALSE(At<Image>(*screen, "Toggles/A/Check")->enabled());

    Tap(*screen, "Play");
    EXPECT_EQ(clicks, 1);
}

TEST_F(TemplateUITest, AnimatorPlaysItsStatesByNameAndCallsTheEvent) {
    GameObject* screen = Make();
    ASSERT_NE(screen, nullptr);
    GameObject& dialog = *template_paths::FindObject(*screen, "Dialog");
    Animator* anim = dialog.GetComponent<Animator>();
    ASSERT_EQ(anim->states.size(), 2u);
    EXPECT_EQ(anim->states[0].tracks[0].property, AnimatedProperty::Scale);

    anim->Play("Open");
    Run(0.25);
    // Open scales from 0 to 1 in 0.5 s, so 25 ticks reach the middle. One tick is worth 0.02 on an
    // even ramp, and the tolerance leaves room for being one tick off.
    EXPECT_NEAR(dialog.transform().localScale().x, 0.5f, 0.03f);

    anim->Play("Close");
    // Runs past the last key and the event, both at 0.5 s, so the alpha must hold its end value
    // and the event must fire exactly once.
    Run(0.6);
    EXPECT_NEAR(dialog.GetComponent<CanvasGroup>()->alpha, 0.0f, 1e-6f);
    EXPECT_EQ(dialog.GetComponent<ClosingProbe>()->closed, 1);
}

// The root's own component names Kid, a child of that root, so the reference can be filled only
// once the child has been made too. It must lead to the Kid of this copy.
TEST_F(TemplateUITest, StructsThatNameObjectsAreSetOnceTheCopyIsBuilt) {
    GameObject* root = Make(R"({"components": {"Linker": {"links": [{"label": "first", "target": "Kid"},
                                                                    {"label": "none"}]}},
                              "children": [{"name": "Kid"}]})");
    ASSERT_NE(root, nullptr);
    const auto& links = root->GetComponent<Linker>()->links;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].label, "first");
    EXPECT_EQ(links[0].target.Get(), template_paths::FindObject(*root, "Kid"));
    EXPECT_FALSE(links[1].target);
}

TEST_F(TemplateUITest, TheWidgetTestScreenLoadsFromItsFile) {
    // Opened before the load, so a message from loading, copying or the first tick breaks the
    // expectation of an empty log.
    LogCapture log;
    auto screen = Resources::Load<Template>("Prefabs/UI/TestScreen");
    ASSERT_TRUE(screen);
    GameObject* copy = screen->Instantiate();
    ASSERT_NE(copy, nullptr);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_TRUE(At<Toggle>(*copy, "Toggles/ToggleA")->isOn());
    EXPECT_EQ(At<Animator>(*copy, "Pulse")->currentState(), "Pulse");
    // Twelve widgets, of which the check mark of the toggle that is off is hidden.
    EXPECT_EQ(Canvas::BuildAllDrawLists().items.size(), 11u);
}

TEST_F(TemplateUITest, AMissingSoundIsSilenceWithOneLine) {
    LogCapture log;
    auto tpl = Template::Parse(R"({"components": {"AudioSource": {"clip": "Audio/SFX/Nope"}}})", "Beep.json");
    ASSERT_TRUE(tpl);
    // Counted before Instantiate, which shows that the message comes from parsing. Unlike the
    // broken cases further down, a missing clip still leaves a usable template.
    EXPECT_EQ(log.Count("Beep.json: /components/AudioSource/clip: no AudioClip at 'Audio/SFX/Nope'; a placeholder"), 1);
    GameObject* copy = tpl->Instantiate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip, AudioClip::Placeholder());
}

// One broken template and the line it must log. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores, as GoogleTest requires.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* message;  // the one error line, without the file name
};

class TemplateUIErrorTest : public TemplateUITest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(TemplateUIErrorTest, FailsWithOneLineNamingThePlace) {
    LogCapture log;
    // Parsing alone must refuse the template, including its bad references, before a copy is ever
    // asked for.
    EXPECT_EQ(Template::Parse(GetParam().json, "Screen.json"), nullptr);
    // One broken value must not trail follow-up messages. Stopping here also keeps the index below
    // in range.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, std::string("Screen.json: ") + GetParam().message);
}

// Each message starts with the place as keys and zero-based indexes, so /children/0/rect/size is
// the size key in the first child's rect. An enum number out of range gets the same message as an
// unknown name. The last three cases concern references: an object that lacks a rect or a
// ToggleGroup is told apart from a path that leads nowhere, and a struct's bad target is reported
// at the list, not at its element.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateUIErrorTest,
    ::testing::Values(
        BrokenCase{"RectNotObject", R"({"rect": [0, 0]})",
                   "/rect: expected an object with the rectangle's anchors, pivot and size"},
        BrokenCase{"RectUnknownKey", R"({"children": [{"rect": {"size": [1, 2]}}]})",
                   "/children/0/rect/size: unknown key 'size' of rect"},
        BrokenCase{"RectShortPivot", R"({"rect": {"pivot": [0.5]}})", "/rect/pivot: expected 2 numbers"},
        BrokenCase{"EnumUnknownName", R"({"components": {"Image": {"type": "Stretched"}}})",
                   "/components/Image/type: expected one of Simple, Sliced, Filled"},
        BrokenCase{"EnumNumberOutside", R"({"components": {"Image": {"type": 7}}})",
                   "/components/Image/type: expected one of Simple, Sliced, Filled"},
        BrokenCase{"SpriteWithoutAtlas", R"({"components": {"Image": {"sprite": "button"}}})",
                   "/components/Image/sprite: expected a sprite as \"Atlas/Name\", not 'button'"},
        BrokenCase{"SpriteUnknownKey", R"({"components": {"Image": {"sprite": {"atlas": "ui", "sprite": "x"}}}})",
                   "/components/Image/sprite/sprite: unknown field 'sprite' of SpriteRef"},
        BrokenCase{"FillNotNumber", R"({"components": {"Image": {"fillAmount": "full"}}})",
                   "/components/Image/fillAmount: expected a number"},
        BrokenCase{"StateNotObject", R"({"components": {"Animator": {"states": ["Open"]}}})",
                   "/components/Animator/states/0: expected an object"},
        BrokenCase{"KeyValueShort",
                   R"({"components": {"Animator": {"states": [{"name": "Open", "tracks": [{"keys": [
                        {"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [1, 2]}]}]}]}}})",
                   "/components/Animator/states/0/tracks/0/keys/1/value: expected 3 numbers"},
        BrokenCase{"TrackUnknownProperty",
                   R"({"components": {"Animator": {"states": [{"tracks": [{"property": "Color"}]}]}}})",
                   "/components/Animator/states/0/tracks/0/property: expected one of Scale, Alpha, "
                   "AnchoredPosition, Active"},
        BrokenCase{"FillRectWithoutRect",
                   R"({"components": {"Slider": {"fillRect": "Fill"}}, "children": [{"name": "Fill"}]})",
                   "/components/Slider/fillRect: the object at 'Fill' has no rect"},
        BrokenCase{"GroupWithoutToggleGroup",
                   R"({"components": {"Toggle": {"group": "Box"}}, "children": [{"name": "Box"}]})",
                   "/components/Toggle/group: the object at 'Box' has no ToggleGroup"},
        BrokenCase{"StructReferenceMissing", R"({"components": {"Linker": {"links": [{"target": "Nobody"}]}}})",
                   "/components/Linker/links: no object at 'Nobody' in this template"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
