/*
 * Lays out lit primitives, a car with a floating label, a ring that shows a second camera's
 * picture, and a screen overlay. After the build the scene stands still; what runs each frame is
 * the overlay's drawing. The ring works through a shared render texture, which the portal camera
 * writes and the surface material reads. The main camera must be posed before the portal camera,
 * whose position and rotation are worked out from it.
 */
#include "testscenes/RenderTestScene.h"

#include "platform/scene/GameObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/Primitives.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "testscenes/TestSceneSetup.h"

namespace {

/// The test scene's UI: a title bar with a text line, a few sprites and a fill bar.
class TestOverlay : public Component, public OverlayDrawer {
public:
    // Registration follows the enabled state, so a disabled overlay gets no draw calls.
    void OnEnable() override { Overlays::Add(*this); }
    void OnDisable() override { Overlays::Remove(*this); }

    void DrawOverlay(SpriteBatch& batch) override {
        const float w = static_cast<float>(batch.targetWidth());
        const float h = static_cast<float>(batch.targetHeight());
        // A target 1080 pixels wide gives k = 2 and a title bar 180 pixels high. Only the width
        // sets the scale; the bar reaches the top edge because its y is taken from h.
        const float k = w / 540.0f;  // laid out for 540 pixels across
        batch.DrawRect({0, h - 90 * k, w, 90 * k}, Color(0.08f, 0.1f, 0.2f, 0.85f));
        const Sprite* coin = FindSprite("Sprites/UI", "coin");
        std::vector<TextSpan> runs = {{"Downhill ", Color(1.0f), nullptr},
                                     {"Rush", Color(1.0f, 0.82f, 0.1f, 1.0f), nullptr},
                                     {" 123 ", Color(1.0f), nullptr}};
        // The icon is a run with empty text and a sprite, placed after the words. Without the
        // sprite the line is still drawn as text alone.
        if (coin) runs.push_back({"", Color(1.0f), coin});
        TextStyle style;
        style.size = 44 * k;
        style.align = TextAlign::MiddleCenter;
        text_.DrawRuns(batch, runs, {0, h - 90 * k, w, 90 * k}, style);

        if (const Sprite* frame = FindSprite("Sprites/UI", "button")) {
            SpriteDrawOptions sliced;
            sliced.mode = SpriteDrawMode::Sliced;
            // Scales the sliced borders with the layout, so the corners keep their proportion to
            // the button at other widths.
            sliced.borderScale = k;
            batch.DrawSprite(*frame, {40 * k, 40 * k, 460 * k, 110 * k}, Color(1.0f), sliced);
        }
        if (const Sprite* bar = FindSprite("Sprites/UI", "bar")) {
            SpriteDrawOptions fill;
            fill.mode = SpriteDrawMode::Filled;
            fill.fillAmount = 0.6f;
            batch.DrawSprite(*bar, {70 * k, 70 * k, 260 * k, 50 * k}, Color(0.3f, 0.9f, 0.3f, 1.0f), fill);
        }
        const char* icons[] = {"trophy_gold", "lock", "coin"};
        for (int i = 0; i < 3; ++i) {
            // Slots start at 350, 395 and 440 and are 40 wide, which leaves gaps of 5 and ends at
            // 480, inside the button's right edge at 500. A missing sprite leaves its slot empty
            // without moving the others.
            if (const Sprite* s = FindSprite("Sprites/UI", icons[i]))
                batch.DrawSprite(*s, {(350 + 45 * static_cast<float>(i)) * k, 75 * k, 40 * k, 40 * k}, Color(1.0f));
        }
    }

private:
    TextRenderer text_;
};

using TestSceneSetup::Solid;

}  // namespace

void BuildRenderTestScene(const LaunchOptions& options) {
    TestSceneSetup::Open(options, "render test scene");
    GameObject& cameraObject = TestSceneSetup::OutdoorStage(30.0f, 140.0f);
    // Set before the portal part below, which copies this pose.
    cameraObject.transform().SetPosition({0.0f, 7.0f, -14.0f});
    cameraObject.transform().SetEulerAngles({20.0f, 0.0f, 0.0f});

    Solid("Ground", Primitives::Plane(400.0f, 400.0f, 4), Color(0.36f, 0.78f, 0.32f, 1.0f), {0, 0, 80});
    Solid("Red box", Primitives::Box({2.5f, 2.5f, 2.5f}), Color(0.95f, 0.2f, 0.2f, 1.0f), {-4.0f, 1.25f, 2.0f},
          nullptr, {0, 25, 0});
    Solid("Blue box", Primitives::RoundedBox({2.5f, 2.5f, 2.5f}, 0.5f, 2), Color(0.2f, 0.45f, 0.95f, 1.0f),
          {4.0f, 1.25f, 2.0f}, nullptr, {0, -25, 0});
    // Shapes are positioned by their centre, so y is half the height for them to stand on the
    // ground: 0.6 for this ramp of 1.2, 2.0 for the pillar of 4.
    Solid("Ramp", Primitives::Wedge({3.0f, 1.2f, 4.0f}), Color(1.0f, 0.8f, 0.15f, 1.0f), {0.0f, 0.6f, -3.0f});
    Solid("Pillar", Primitives::Cylinder(0.8f, 4.0f, 12), Color(0.9f, 0.9f, 0.95f, 1.0f), {-8.0f, 2.0f, 12.0f});
    Solid("Tree", Primitives::Cone(1.6f, 4.0f, 10), Color(0.12f, 0.55f, 0.25f, 1.0f), {8.0f, 2.0f, 12.0f});
    Solid("Ball", Primitives::Sphere(1.0f, 14, 10), Color(0.95f, 0.5f, 0.9f, 1.0f), {-2.0f, 1.0f, -6.5f});
    // The boxes alternate between x = 7 and x = -7 at z = 30, 52, 74, 96, 118 and 140, so the fog
    // can be seen at growing depth.
    for (int i = 0; i < 6; ++i) {
        Solid("Far box", Primitives::Box({3, 3, 3}), Color(0.95f, 0.55f, 0.2f, 1.0f),
              {(i % 2 ? -7.0f : 7.0f), 1.5f, 30.0f + 22.0f * static_cast<float>(i)});
    }

    // A car-sized block with its soft shadow.
    GameObject& car = Solid("Car", Primitives::RoundedBox({1.8f, 0.9f, 3.6f}, 0.3f, 2), Color(0.1f, 0.8f, 0.9f, 1.0f),
                            {0.5f, 0.9f, 5.0f}, nullptr, {0, 15, 0});
    // The block's origin is its centre at y = 0.9, so a drop of 0.88 puts the shadow 0.02 above
    // the ground and not level with it.
    car.AddComponent<BlobShadow>().drop = 0.88f;
    // Its placing label floats above it, facing the camera.
    GameObject& placing = GameObject::Create("Placing", &car.transform());
    placing.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    RectTransform& placingRect = RectTransform::On(placing);
    placingRect.SetSizeDelta({160.0f, 70.0f});
    placingRect.SetLocalPosition({0.0f, 1.3f, 0.0f});
    placingRect.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Brings canvas units down to world size: 160 by 70 becomes 1.6 by 0.7, a little narrower than
    // the car.
    placingRect.SetLocalScale(Vec3(0.01f));
    placing.AddComponent<Image>().color = Color(0.08f, 0.1f, 0.2f, 0.85f);
    GameObject& placingText = GameObject::Create("Text", &placing.transform());
    RectTransform::On(placingText).Stretch();
    TextLabel& placingLabel = placingText.AddComponent<TextLabel>();
    placingLabel.text = "1st";
    placingLabel.fontSize = 52.0f;

    // A portal: a ring whose surface shows what a second camera sees far away.
    Solid("Ring", Primitives::Torus(3.0f, 0.45f, 24, 8), Color(1.0f, 0.55f, 0.1f, 1.0f), {0.0f, 4.2f, 12.0f});
    // Has the size of the screen because the surface looks the picture up by screen position; that
    // way view and screen match pixel for pixel.
    auto view = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), 24);
    auto surfaceMaterial = Material::Make(Color(1.0f), ShadingMode::Unlit, "Portal view");
    surfaceMaterial->mainTexture = view;
    // The picture is of another place, so fog for the ring's own distance must not be laid over
    // it.
    surfaceMaterial->fog = false;
    surfaceMaterial->screenSpaceTexture = true;
    GameObject& surface = GameObject::Create("Portal surface");
    surface.transform().SetPosition({0.0f, 4.2f, 12.0f});
    // The ring's opening has a radius of 3.0 - 0.45 = 2.55, so a disc of 2.7 hides its edge inside
    // the tube and leaves no gap.
    surface.AddComponent<MeshRenderer>(Primitives::Disc(2.7f, 24), surfaceMaterial);

    // The far place: the view camera stands where the main camera would if the ring
    // were there, so the surface shows it like a window.
    const Vec3 farRing(-5000.0f, 4.2f, 12.0f);
    Solid("Far scene object", Primitives::Sphere(1.6f, 16, 12), Color(0.85f, 0.1f, 0.8f, 1.0f), farRing + Vec3(0, 0, 6),
          nullptr, Vec3(0.0f), ShadingMode::Unlit);
    GameObject& viewCamera = GameObject::Create("Portal camera");
    // Keeps the main camera's offset from the ring: (0, 7, -14) - (0, 4.2, 12) + (-5000, 4.2, 12)
    // = (-5000, 7, -14). The rotation is copied as well, since with a different one the view would
    // not line up with the ring.
    viewCamera.transform().SetPosition(cameraObject.transform().position() - Vec3(0.0f, 4.2f, 12.0f) + farRing);
    viewCamera.transform().SetRotation(cameraObject.transform().rotation());
    auto& portalCamera = viewCamera.AddComponent<Camera>();
    // Whatever the sphere doesn't cover takes the clear colour, so the ring's surface is filled
    // even though nothing else stands out there.
    portalCamera.clear = CameraClear::SolidColor;
    portalCamera.clearColor = Color(0.1f, 0.95f, 0.95f, 1.0f);
    portalCamera.targetTexture = view;

    // A second view whose surface is nowhere on screen: its pass is skipped.
    auto hiddenView = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), 24);
    auto hiddenMaterial = Material::Make(Color(1.0f), ShadingMode::Unlit, "Hidden view");
    hiddenMaterial->mainTexture = hiddenView;
    GameObject& hiddenSurface = GameObject::Create("Hidden surface");
    // The main camera stands at z = -14 and looks towards positive z, so z = -60 is well behind
    // it.
    hiddenSurface.transform().SetPosition({0.0f, 4.0f, -60.0f});
    hiddenSurface.AddComponent<MeshRenderer>(Primitives::Disc(2.0f), hiddenMaterial);
    GameObject& hiddenCamera = GameObject::Create("Hidden camera");
    hiddenCamera.transform().SetPosition({-5000.0f, 2.0f, 0.0f});
    hiddenCamera.AddComponent<Camera>().targetTexture = hiddenView;

    GameObject::Create("UI").AddComponent<TestOverlay>();
}
