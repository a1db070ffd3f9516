/*
 * Checks how a canvas fits the window, how anchored rectangles move, and how marked-up text splits
 * into runs. The layout tests take their canvas from UIFixture, change the window or a rectangle,
 * and read positions back in window pixels or canvas units. The window and safe area sit behind
 * static calls, so a fit case sets them, ticks the engine and only then reads the canvas. The text
 * test needs no engine and compares parsed runs with a table.
 */
#include "platform/base/Log.h"
#include "platform/ui/RichText.h"
#include "tests/platform/ui/UIFixture.h"

namespace {

// One window with its safe area in pixels, and the scale and canvas size it must give. The scale
// is the smaller of safe width / 1080 and safe height / 1920, and the canvas is the safe area
// divided by it: 1000 x 1000 gives min(0.926, 0.521) = 0.521 and a canvas of 1920 x 1920.
struct FitCase {
    Vec2 window;
    UIRect safe;
    float scale;
    Vec2 canvasSize;
};

class CanvasFit : public UIFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CanvasFit, ReferenceRectangleAlwaysFitsTheSafeArea) {
    const FitCase c = GetParam();
    Image& topBar = AddImage("TopBar", {0, -50}, {0, 100});
    RectTransform& bar = topBar.rectTransform();
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1.0f});
    // With the pivot at the bar's top middle, a zero position puts its top edge on the canvas's
    // top edge.
    bar.SetAnchoredPosition({0, 0});

    UIScreen::Set(c.window, c.safe);
    engine.Tick(1.0 / 60.0);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 1e-2f);
    // A bar anchored to the top keeps to the top of the safe area, whatever the window.
    const auto corners = bar.WorldCorners();
    // Corner 1 is the top left and corner 2 the top right, in window pixels, so the notch case
    // expects y = 2300 and not 2400.
    EXPECT_NEAR(corners[1].y, c.safe.max.y, 1e-2f);
    EXPECT_NEAR(corners[1].x, c.safe.min.x, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.safe.max.x, 1e-2f);
    EXPECT_EQ(bar.anchoredPosition(), Vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasFit,
    ::testing::Values(FitCase{{540, 960}, {{0, 0}, {540, 960}}, 0.5f, {1080, 1920}},
                      FitCase{{1080, 2400}, {{0, 0}, {1080, 2400}}, 1.0f, {1080, 2400}},      // taller phone
                      FitCase{{1000, 1000}, {{0, 0}, {1000, 1000}}, 1000.0f / 1920.0f, {1920, 1920}},
                      FitCase{{1080, 2400}, {{0, 80}, {1080, 2300}}, 1.0f, {1080, 2220}}));  // notch and home bar

TEST_F(UIFixture, BadSafeAreaFallsBackToTheWholeWindow) {
    LogCapture log;
    // The rectangle starts at x = 600, outside the 540 wide window.
    UIScreen::Set({540, 960}, {{600, 0}, {700, 10}});
    EXPECT_TRUE(log.Contains("safe area"));
    EXPECT_EQ(UIScreen::safeArea(), (UIRect{{0, 0}, {540, 960}}));
}

TEST_F(UIFixture, AnchoredPositionAndCanvasRectAgree) {
    Image& panel = AddImage("Panel", {100, -300}, {400, 200});
    Image& child = AddImage("Child", {0, 0}, {50, 50}, &panel.transform());
    RectTransform& c = child.rectTransform();
    c.SetAnchors({1, 1}, {1, 1});
    c.SetPivot({1, 1});
    c.SetAnchoredPosition({-10, -10});
    // The child's top-right corner sits 10 units inside the panel's top-right corner.
    const UIRect r = c.RectInCanvas();
    // The panel is centred on (100, -300), so its right edge is at 300 and its top at -200, and
    // the child's corner lands on (290, -210).
    EXPECT_NEAR(r.max.x, 100 + 200 - 10, 1e-3f);
    EXPECT_NEAR(r.max.y, -300 + 100 - 10, 1e-3f);
    EXPECT_NEAR(r.width(), 50.0f, 1e-3f);

    // A world move is seen as an anchored move, and resizing the parent keeps the child's anchoring.
    panel.transform().SetPosition(panel.transform().position() + Vec3(50, 0, 0));  // 50 px = 100 units
    EXPECT_NEAR(panel.rectTransform().anchoredPosition().x, 200.0f, 1e-3f);
    // Growing to 600 wide about its centre at 200 moves the panel's right edge to 500, and the
    // child follows to 490.
    panel.rectTransform().SetSizeDelta({600, 200});
    EXPECT_EQ(c.anchoredPosition(), Vec2(-10, -10));
    EXPECT_NEAR(c.RectInCanvas().max.x, 200 + 300 - 10, 1e-3f);
}

TEST(RichText, GameStringsSplitIntoRuns) {
    const Color yellow{1.0f, 234.0f / 255.0f, 0.0f, 1.0f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A sprite of -1 marks a text run. Each pair of hex digits is one channel, so ea is 234 / 255,
    // and a fourth pair gives alpha. A closing tag is swallowed even when its opening tag was
    // shown as text.
    const std::vector<Case> cases = {
        {"<color=#ffea00>X1</color> GOOD", {{"X1", -1, true, yellow}, {" GOOD", -1, false, Color(1)}}},
        {"<sprite=10> +150", {{"", 10, false, Color(1)}, {" +150", -1, false, Color(1)}}},
        {"<sprite=0> 50", {{"", 0, false, Color(1)}, {" 50", -1, false, Color(1)}}},
        {"YOU", {{"YOU", -1, false, Color(1)}}},
        {"", {}},
        // Malformed or unknown markup is shown as written.
        {"<color=red>a</color>", {{"<color=red>a", -1, false, Color(1)}}},
        {"<sprite=x> 1 < 2", {{"<sprite=x> 1 < 2", -1, false, Color(1)}}},
        {"<b>bold", {{"<b>bold", -1, false, Color(1)}}},
        {"open <color=#ffea00>end", {{"open ", -1, false, Color(1)}, {"end", -1, true, yellow}}},
        // Nested colours come back out to the outer one.
        {"<color=#ff0000>a<color=#0000ff80>b</color>c</color>",
         {{"a", -1, true, {1, 0, 0, 1}}, {"b", -1, true, {0, 0, 1, 128.0f / 255.0f}}, {"c", -1, true, {1, 0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = richtext::Parse(c.text);
        // Stops here on a mismatch, as the loop indexes both lists by the same count.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            EXPECT_EQ(runs[i].sprite, c.runs[i].sprite) << c.text;
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor) << c.text;
            if (c.runs[i].hasColor) {
                for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-6f) << c.text;
            }
        }
    }
}

}  // namespace
