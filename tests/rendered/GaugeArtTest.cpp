/*
 * Checks that the drawn gauge art and the band table agree: with the needle at the middle of a
 * band, the pixels beyond its tip must have the colour that the table gives for that angle. SetUp
 * opens a window and puts the real display under a canvas; the test then turns the needle, ticks
 * the engine to draw, and reads pixels back. The tick has to come between the turn and the read,
 * or the pixels would show the previous needle position.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "race/LaunchBands.h"
#include "screens/UIGameplay.h"

#include "rendered/RenderedGame.h"

namespace {

/// The race display's gauge drawn by the renderer from its real template and art,
/// the needle turned to the middle of each band in turn.
class GaugeArtTest : public RenderedGame<> {
protected:
    void SetUp() override {
        if (!OpenWindow()) return;
        Camera::CreateMain(Color(0, 0, 0, 1));
        GameObject& root = GameObject::Create("Canvas");
        RectTransform::On(root);
        root.AddComponent<Canvas>();
        auto made = Resources::Load<Template>("Prefabs/UI/Gameplay");
        ASSERT_TRUE(made);
        GameObject* screen = made->Instantiate(&root.transform(), true);
        ASSERT_NE(screen, nullptr);
        display = screen->GetComponent<UIGameplay>();
        ASSERT_NE(display, nullptr);
        display->multiplier->SetActive(true);
    }

    // Reads from the window's own framebuffer, where rows count from the bottom. Fractions of a
    // pixel in at are cut off, and alpha is dropped.
    glm::ivec3 Pixel(Vec2 at) {
        unsigned char p[4] = {};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(static_cast<int>(at.x), static_cast<int>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    UIGameplay* display = nullptr;
};

TEST_F(GaugeArtTest, TheNeedleAtTheMiddleOfEachBandPointsAtThatBandsColour) {
    struct Band {
        float from, to;  // signed degrees
    };
    std::vector<Band> bands = {{-7.0f, 5.0f}};  // the centre
    for (const auto& band : launch_bands::kBands)
        bands.push_back({launch_bands::Signed(band.fromDegrees), launch_bands::Signed(band.toDegrees)});

    for (const Band& band : bands) {
        // Signed angles keep the midpoint right across zero: -7 and 5 give -1, while 353 and 5
        // would give 179, on the far side.
        const float middle = (band.from + band.to) * 0.5f;
        RectTransform& needle = *display->needle;
        needle.SetLocalEulerAngles({0.0f, 0.0f, middle});
        engine.Tick(1.0 / 60.0);
        const int value = launch_bands::ValueAt(needle.localEulerAngles().z);

        // Just past the needle's tip, along its axis (window pixels).
        const auto corners = needle.WorldCorners();
        const Vec2 tip = (Vec2(corners[1]) + Vec2(corners[2])) * 0.5f;
        const Vec2 hub = Vec2(needle.position());
        const Vec2 along = glm::normalize(tip - hub);
        const unsigned rgb = launch_bands::ColourOf(value);
        // The colour is packed as red, green and blue from the high byte down, so 0xFF8000 becomes
        // 255, 128, 0.
        const glm::ivec3 expected{(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255};
        for (float past : {5.0f, 9.0f}) {
            const glm::ivec3 seen = Pixel(tip + along * past);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(seen[k], expected[k], 14) << "band " << band.from << ".." << band.to << " (value " << value
                                                      << "), " << past << " px past the tip, channel " << k;
            }
        }
    }
}

}  // namespace
