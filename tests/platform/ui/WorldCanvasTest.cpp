/*
 * Places a car with a world-space label in front of a perspective camera and compares the label's
 * draw items with a projection worked out by hand. The fixture builds the car from a template
 * once; the tests then move it and rebuild the draw lists, which must follow the new position
 * without a tick. The last test aims a pointer at the drawn label and expects to hit nothing.
 */
#include <cmath>

#include "platform/data/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIPointerRouter.h"
#include "tests/platform/ui/UIFixture.h"

namespace {

// A car with its placing label floating 0.7 above it, as a car template carries it.
constexpr const char* kCar = R"({"name": "Car", "children": [
  {"name": "Placing", "scale": [0.01, 0.01, 0.01], "rect": {"anchoredPosition": [0, 0.7], "sizeDelta": [200, 80]},
   "components": {"Canvas": {"renderMode": "WorldSpace"}},
   "children": [{"name": "Text", "rect": {"sizeDelta": [200, 80]},
                 "components": {"TextLabel": {"text": "1st", "fontSize": 60}}}]}]})";

class WorldCanvasTest : public UIFixture {
protected:
    WorldCanvasTest() {
        Camera& cam = Camera::CreateMain({0, 0, 0, 1});
        cam.fieldOfView = 60.0f;
        auto tpl = Template::Parse(kCar, "Car.json");
        // Stays null when the template does not parse, which is why the tests assert on car before
        // using it.
        car = tpl ? tpl->Instantiate() : nullptr;
        engine.Tick(1.0 / 60.0);
    }
    /// Draw items of the world label (the screen canvas of the fixture draws nothing).
    std::vector<UIDrawItem> LabelItems() const { return Canvas::BuildAllDrawLists().items; }
    // Corners 0 and 2 are opposite, so their mean is the middle.
    static Vec2 Centre(const UIDrawItem& item) { return (item.corners[0] + item.corners[2]) * 0.5f; }

    GameObject* car = nullptr;
    // 540 x 960 window, 60 degrees high: 480 / tan(30) pixels per unit at distance 1.
    const float focal = 480.0f / std::tan(30.0f * math::kDegToRad);
};

TEST_F(WorldCanvasTest, ALabelFollowsItsObjectOnScreenAndHidesBehindTheCamera) {
    ASSERT_NE(car, nullptr);
    struct Case {
        Vec3 car;
        bool shown;
    };
    for (const Case c : {Case{{0, 0, 10}, true}, Case{{2, 0, 10}, true}, Case{{0, -1, 20}, true},
                         Case{{0, 0, -5}, false}}) {
        car->transform().SetPosition(c.car);
        const std::vector<UIDrawItem> items = LabelItems();
        if (!c.shown) {
            EXPECT_TRUE(items.empty()) << "behind the camera nothing is drawn";
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        const Vec3 label = c.car + Vec3(0, 0.7f, 0);
        // The window's centre is (270, 480), and focal is about 831.4. For the car at (2, 0, 10)
        // the label is at (2, 0.7, 10), which gives 270 + 0.2 * 831.4 = 436.3 and 480 + 0.07 *
        // 831.4 = 538.2.
        const Vec2 expected(270.0f + label.x / label.z * focal, 480.0f + label.y / label.z * focal);
        EXPECT_NEAR(Centre(items[0]).x, expected.x, 0.01f) << c.car.x << "," << c.car.z;
        EXPECT_NEAR(Centre(items[0]).y, expected.y, 0.01f);
        // Two units wide in the world, drawn at that distance.
        EXPECT_NEAR(items[0].corners[3].x - items[0].corners[0].x, 2.0f / label.z * focal, 0.01f);
        EXPECT_NEAR(items[0].pixelsPerUnit, 0.01f / label.z * focal, 1e-4f);
    }
}

TEST_F(WorldCanvasTest, ALabelTakesNoPresses) {
    ASSERT_NE(car, nullptr);
    car->transform().SetPosition({0, 0, 10});
    const std::vector<UIDrawItem> items = LabelItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(UIPointerRouter::RaycastAt(Centre(items[0])).graphic, nullptr);
}

}  // namespace
