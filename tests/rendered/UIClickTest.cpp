/*
 * Checks that a click lands on the button as drawn when the scene is rendered at full, half and
 * quarter window resolution. The fixture builds a canvas with one button, a frame is drawn, and
 * the button's centre is measured from the window's pixels. That point goes back in as pointer
 * input while a listener counts the clicks. The screen settings are static and outlive a test, so
 * the fixture sets them again afterwards.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/DesktopHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"

namespace {

/// A window of 180 x 320 pixels with one plain red button off centre on a black screen.
class UIClickTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        LaunchOptions options;
        options.width = 180;
        options.height = 320;
        host = std::make_unique<DesktopHost>(engine, options);
        // A skip here also skips the test body, but TearDown still runs.
        if (!host->Open() || !host->renderer()) GTEST_SKIP() << "no GL context here (needs SDL_VIDEODRIVER=offscreen)";
        Camera::CreateMain(Color(0, 0, 0, 1));

        GameObject& root = GameObject::Create("Canvas");
        RectTransform::On(root);
        root.AddComponent<Canvas>();
        GameObject& face = GameObject::Create("Button", &root.transform());
        RectTransform& rect = RectTransform::On(face);
        rect.SetSizeDelta({300, 200});
        rect.SetAnchoredPosition({250, -500});
        face.AddComponent<Image>().color = Color(1, 0, 0, 1);
        face.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        Screen::SetResolution(Screen::windowWidth(), Screen::windowHeight());
        UIScreen::SetWindowSize({540, 960});
    }
    void Frame() { engine.Tick(1.0 / 60.0); }

    /// The middle of the red pixels of the window (from the lower-left), or -1, -1.
    Vec2 RedCentre() {
        const int w = Screen::windowWidth(), h = Screen::windowHeight();
        std::vector<unsigned char> pixels(static_cast<size_t>(w * h) * 4);
        // Framebuffer 0 belongs to the window, so the search sees the final picture even when the
        // scene was rendered smaller.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Vec2 sum(0.0f);
        int count = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = &pixels[static_cast<size_t>(y * w + x) * 4];
                if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                    // The half pixel averages pixel centres instead of corners: columns 10 to 19
                    // give 15, not 14.5.
                    sum += Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    ++count;
                }
            }
        }
        return count ? sum / static_cast<float>(count) : Vec2(-1.0f);
    }
    // Press and release each get their own frame, so the whole click has been processed when this
    // returns.
    void Click(Vec2 at) {
        engine.input().QueuePointerDown(at);
        Frame();
        engine.input().QueuePointerUp(at);
        Frame();
    }

    // Declared before host, which is built on it, so that host is destroyed first.
    Engine engine;
    std::unique_ptr<DesktopHost> host;
    int clicks = 0;
};

TEST_P(UIClickTest, AClickWhereTheButtonIsDrawnClicksIt) {
    const int divisor = GetParam();
    // A divisor of 4 renders at 45 x 80, while measuring and clicking stay in the window's 180 x
    // 320 pixels.
    Screen::SetResolution(180 / divisor, 320 / divisor);
    Frame();
    const Vec2 drawn = RedCentre();
    ASSERT_GE(drawn.x, 0.0f) << "the button is not drawn";
    // The button sits right of and below the centre: 180 / 2 + 250 * 1/6, 320 / 2 - 500 * 1/6.
    EXPECT_NEAR(drawn.x, 90.0f + 250.0f / 6.0f, 2.0f);
    EXPECT_NEAR(drawn.y, 160.0f - 500.0f / 6.0f, 2.0f);
    Click(drawn);
    EXPECT_EQ(clicks, 1);
    // At 1/6 scale the button is 200 / 6 = 33 pixels high, about y 60 to 93, so only the height
    // misses.
    Click({drawn.x, 300.0f});  // above it: nothing
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, UIClickTest, ::testing::Values(1, 2, 4),
                         [](const auto& info) { return "OneIn" + std::to_string(info.param); });

}  // namespace
