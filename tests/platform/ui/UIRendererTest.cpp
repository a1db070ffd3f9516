/*
 * Tests how widgets become quads by reading the vertices, indices and draw calls collected in a
 * SpriteBatch. Fill shapes are checked as bare triangles, through their summed area and their
 * bounds. The drawing tests build widgets on the UIFixture canvas, tick the engine so that layout
 * is current, and draw into a batch. The last group draws through the shared renderer, which keeps
 * quads between calls, and requires the result to equal a fresh layout exactly.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRenderer.h"
#include "tests/platform/ui/UIFixture.h"

namespace {

// Starts inside out, so the first point sets both corners. With no points it stays that way, with
// min greater than max.
struct Bounds {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
};

// Sums half the absolute cross product of two edges, so winding does not matter: (0,0), (1,0),
// (0,1) gives 0.5. Overlapping triangles count twice, which lets the area reveal an overlap that
// the bounds would hide.
float Area(const std::vector<Vec2>& tris) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 a = tris[i + 1] - tris[i], b = tris[i + 2] - tris[i];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

Bounds BoundsOf(const std::vector<Vec2>& points) {
    Bounds b;
    for (const Vec2& p : points) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// What the origin means depends on the method. In these cases 1 is the right side for Horizontal
// and the top for Vertical, Radial360 has 0 at the bottom and 2 at the top, and Radial90 has 0 at
// the bottom left corner.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;       // of the unit rectangle
    Vec2 min, max;    // the covered part's bounds
};

class FillShapeTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillShapeTest, CoversThePartItsOriginAndDirectionGive) {
    const FillCase& c = GetParam();
    const std::vector<Vec2> tris = UIRenderer::FillTriangles(c.method, c.origin, c.clockwise, c.amount);
    ASSERT_EQ(tris.size() % 3, 0u);
    // Area and bounds are checked together, as either can be right for a wrong shape. Half of a
    // corner fill is a triangle of area 0.5, yet its bounds are the full square.
    EXPECT_NEAR(Area(tris), c.area, 2e-3f);
    const Bounds b = BoundsOf(tris);
    EXPECT_NEAR(b.min.x, c.min.x, 2e-3f);
    EXPECT_NEAR(b.min.y, c.min.y, 2e-3f);
    EXPECT_NEAR(b.max.x, c.max.x, 2e-3f);
    EXPECT_NEAR(b.max.y, c.max.y, 2e-3f);
}

// Radial amounts are shares of the method's own sweep. Clockwise from the top, 0.5 of a full turn
// covers the right half, x from 0.5 to 1; clockwise from the bottom, 0.25 covers the lower left
// quarter. An amount of 7 counts as 1, and Radial90 still accepts an origin of 4.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillShapeTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0, 0}, {0.3f, 1}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.7f, 0}, {1, 1}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0, 0.75f}, {1, 1}},
        FillCase{"AmountAboveOneIsFull", FillMethod::Vertical, 0, true, 7.0f, 1.0f, {0, 0}, {1, 1}},
        FillCase{"RadialFullIsTheWholeRect", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0, 0}, {1, 1}},
        FillCase{"RadialFromTopClockwiseHalf", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.5f, 0}, {1, 1}},
        FillCase{"RadialFromTopCounterClockwise", FillMethod::Radial360, 2, false, 0.25f, 0.25f, {0, 0.5f},
                 {0.5f, 1}},
        FillCase{"RadialFromBottomClockwise", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0, 0}, {0.5f, 0.5f}},
        FillCase{"HalfDiscFromBottomEdge", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        FillCase{"QuarterFromBottomLeftCorner", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0, 0}, {1, 1}},
        FillCase{"QuarterOriginWrapsAround", FillMethod::Radial90, 4, true, 1.0f, 1.0f, {0, 0}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillShape, NothingAtZeroOrNotANumber) {
    // NaN is listed because ordered comparisons with it are false, so a test for amount <= 0 alone
    // would let it through.
    for (float amount : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        for (FillMethod m : {FillMethod::Horizontal, FillMethod::Radial360, FillMethod::Radial90})
            EXPECT_TRUE(UIRenderer::FillTriangles(m, 0, true, amount).empty()) << amount;
    }
}

TEST(UIRendererPaths, WidgetAtlasNamesMapToSpriteResources) {
    // A bare name gets the Sprites/ prefix, while a name that already has it is not prefixed
    // twice.
    EXPECT_EQ(UIRenderer::AtlasPath("UI"), "Sprites/UI");
    EXPECT_EQ(UIRenderer::AtlasPath("Sprites/Cars"), "Sprites/Cars");
}

class UIRendererTest : public UIFixture {
protected:
    // Lays out the current widgets afresh for a target of the given size. The window size goes in
    // separately, since widget positions are in window pixels and have to be scaled by target /
    // window.
    SpriteBatch Draw(int targetW, int targetH) {
        SpriteBatch batch;
        batch.Begin(targetW, targetH);
        UIRenderer::Draw(Canvas::BuildAllDrawLists(), batch, UIScreen::windowSize());
        return batch;
    }
    static Bounds VertexBounds(const SpriteBatch& batch) {
        std::vector<Vec2> points;
        for (const SpriteVertex& v : batch.vertices()) points.push_back(v.position);
        return BoundsOf(points);
    }
};

TEST_F(UIRendererTest, ALoweredResolutionDrawsWhereTheWidgetTakesPresses) {
    // A plain 200 x 100 button right of centre: window 270 +- 50 + 100 across, 480 +- 25 up.
    Image& face = AddImage("Face", {200, 0}, {200, 100});
    int clicks = 0;
    face.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    engine.Tick(1.0 / 60.0);
    const UIRect pressArea = face.rectTransform().RectInCanvas();

    for (Vec2 target : {Vec2(540, 960), Vec2(270, 480), Vec2(135, 240)}) {
        const SpriteBatch batch = Draw(static_cast<int>(target.x), static_cast<int>(target.y));
        ASSERT_EQ(batch.quadCount(), 1u);
        const Bounds drawn = VertexBounds(batch);
        // For the 270 x 480 target the factor is 0.5, so the button spans 160 to 210 across.
        const Vec2 k = target / Vec2(540, 960);
        EXPECT_NEAR(drawn.min.x, 320 * k.x, 1e-3f);
        EXPECT_NEAR(drawn.max.x, 420 * k.x, 1e-3f);
        EXPECT_NEAR(drawn.min.y, 455 * k.y, 1e-3f);
        EXPECT_NEAR(drawn.max.y, 505 * k.y, 1e-3f);
    }
    // The tap goes by the window, not by the last target drawn: the centre (200, 0) becomes pixel
    // (370, 480), inside the button's 320 to 420 by 455 to 505.
    Tap(pressArea.center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRendererTest, RotatedAndScaledWidgetsFollowTheirCorners) {
    Image& face = AddImage("Face", {0, 0}, {200, 100});
    face.transform().SetLocalEulerAngles({0, 0, 90});
    face.transform().SetLocalScale({2, 2, 1});
    engine.Tick(1.0 / 60.0);
    const Bounds drawn = VertexBounds(Draw(540, 960));
    // 200 x 100 units at half scale, doubled, turned upright: 100 px across, 200 px tall.
    EXPECT_NEAR(drawn.max.x - drawn.min.x, 100, 1e-2f);
    EXPECT_NEAR(drawn.max.y - drawn.min.y, 200, 1e-2f);
    // The turn is about the centre at x = 270, so the left edge is 270 - 50.
    EXPECT_NEAR(drawn.min.x, 220, 1e-2f);
}

TEST_F(UIRendererTest, AMissingSpriteDrawsAPlainQuadAndWarnsOnce) {
    // The coin has to load from the real assets, or it would be drawn as a plain quad too and the
    // texture check would fail.
    Resources::SetRoot(GAME_ASSET_DIR);
    Image& known = AddImage("Known", {0, 300}, {100, 100});
    known.sprite = {"UI", "coin"};
    Image& unknown = AddImage("Unknown", {0, 0}, {100, 100});
    unknown.sprite = {"UI", "no_such_sprite"};
    unknown.color = {1, 0, 0, 1};
    Image& noAtlas = AddImage("NoAtlas", {0, -300}, {100, 100});
    noAtlas.sprite = {"NoSuchAtlas", "coin"};
    engine.Tick(1.0 / 60.0);

    LogCapture log;
    SpriteBatch batch = Draw(540, 960);
    // Meets the same missing names again and must add no second warning.
    Draw(540, 960);
    EXPECT_EQ(log.Count("no_such_sprite"), 1);
    EXPECT_EQ(log.Count("NoSuchAtlas"), 1);
    ASSERT_EQ(batch.quadCount(), 3u);
    // Neighbouring quads with the same texture share a draw call, so the two without a texture
    // make one.
    ASSERT_EQ(batch.drawCalls().size(), 2u);
    EXPECT_NE(batch.drawCalls()[0].texture, nullptr);  // the coin
    EXPECT_EQ(batch.drawCalls()[1].texture, nullptr);  // both fallbacks, plain quads
    // A quad has four vertices, so index 4 starts the second widget, which keeps its own colour
    // without its sprite.
    EXPECT_EQ(batch.vertices()[4].color, Color(1, 0, 0, 1));
}

TEST_F(UIRendererTest, TextGetsItsRunColoursAndSpritesFromTheLabelsSet) {
    Resources::SetRoot(GAME_ASSET_DIR);
    GameObject& go = GameObject::Create("Label", &canvas->transform());
    RectTransform::On(go).SetSizeDelta({800, 200});
    TextLabel& label = go.AddComponent<TextLabel>();
    label.text = "<sprite=1>A<color=#ff0000>B</color><sprite=99>";
    label.spriteSet = "UI";
    label.color = {0, 0, 1, 0.5f};
    engine.Tick(1.0 / 60.0);

    LogCapture log;
    const SpriteBatch batch = Draw(540, 960);
    EXPECT_EQ(log.Count("99"), 1);  // the sprite past the set's end is left out, with a warning
    ASSERT_EQ(batch.quadCount(), 3u);  // the coin, A, B
    const auto& v = batch.vertices();
    EXPECT_EQ(v[0].color, Color(1, 1, 1, 0.5f));  // a sprite keeps its own colours
    EXPECT_EQ(v[4].color, Color(0, 0, 1, 0.5f));
    // The markup replaces the label's blue but keeps its alpha of 0.5.
    EXPECT_EQ(v[8].color, Color(1, 0, 0, 0.5f));
    EXPECT_LT(v[0].position.x, v[4].position.x);
    EXPECT_LT(v[4].position.x, v[8].position.x);
}

/// The UI through the renderer's kept quads, against the same UI laid out afresh.
class KeptQuadsTest : public UIRendererTest {
protected:
    // Draws through the shared renderer, which reuses what it kept from the call before.
    // rebuiltWidgets() tells how many widgets the latest such call laid out, so it is read after
    // this.
    SpriteBatch Shown() {
        SpriteBatch batch;
        batch.Begin(540, 960);
        UIRenderer::Instance().DrawOverlay(batch);
        return batch;
    }
    // Compares without tolerance, as reused quads must hold the same numbers that a fresh layout
    // gives. Sizes are compared first, which keeps the loops within both batches.
    static bool Same(const SpriteBatch& a, const SpriteBatch& b) {
        if (a.vertices().size() != b.vertices().size() || a.indices() != b.indices() ||
            a.drawCalls().size() != b.drawCalls().size())
            return false;
        for (size_t i = 0; i < a.vertices().size(); ++i) {
            const SpriteVertex &p = a.vertices()[i], &q = b.vertices()[i];
            if (p.position != q.position || p.uv != q.uv || p.color != q.color) return false;
        }
        for (size_t i = 0; i < a.drawCalls().size(); ++i) {
            const auto &p = a.drawCalls()[i], &q = b.drawCalls()[i];
            if (p.texture != q.texture || p.firstIndex != q.firstIndex || p.indexCount != q.indexCount) return false;
        }
        return true;
    }
};

TEST_F(KeptQuadsTest, AWidgetIsLaidOutAgainOnlyWhenItChangesAndThenShowsTheChange) {
    Resources::SetRoot(GAME_ASSET_DIR);
    Image& panel = AddImage("Panel", {0, 0}, {400, 300});
    panel.sprite = {"UI", "coin"};
    GameObject& labelObject = GameObject::Create("Label", &panel.transform());
    RectTransform::On(labelObject).SetSizeDelta({400, 100});
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.text = "Ready";
    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
    engine.Tick(1.0 / 60.0);
    UIRenderer& ui = UIRenderer::Instance();

    SpriteBatch before = Shown();
    // Nothing is kept for these widgets yet, so the panel and its label are both laid out.
    EXPECT_EQ(ui.rebuiltWidgets(), 2);
    EXPECT_TRUE(Same(before, Draw(540, 960)));
    EXPECT_TRUE(Same(Shown(), before));
    EXPECT_EQ(ui.rebuiltWidgets(), 0) << "unchanged widgets were laid out again";

    // What each change lays out again: the widget changed, and what it carries along.
    struct Change {
        const char* what;
        std::function<void()> make;
        int rebuilt;
    };
    // The changes add up, each acting on the state that the one before left. Moving, turning or
    // fading the panel also affects its child label, hence 2. Hiding or disabling a widget only
    // takes its quads away, hence 0, while showing the label again needs it laid out once more.
    const Change changes[] = {
        {"text", [&] { label.text = "Go!"; }, 1},
        {"text colour", [&] { label.color = Color(1, 0, 0, 1); }, 1},
        {"font size", [&] { label.fontSize = 50.0f; }, 1},
        {"image colour", [&] { panel.color = Color(0, 1, 0, 1); }, 1},
        {"button tint", [&] { panel.stateTint = Color(0.5f, 0.5f, 0.5f, 1.0f); }, 1},
        {"sprite", [&] { panel.sprite = {"UI", "button"}; }, 1},
        {"fill", [&] { panel.type = ImageType::Filled; panel.SetFillAmount(0.3f); }, 1},
        {"moved", [&] { panel.rectTransform().SetAnchoredPosition({50, 20}); }, 2},
        {"turned", [&] { panel.transform().SetLocalEulerAngles({0, 0, 30}); }, 2},
        {"group alpha", [&] { group.alpha = 0.5f; }, 2},
        {"hidden", [&] { labelObject.SetActive(false); }, 0},
        {"shown", [&] { labelObject.SetActive(true); }, 1},
        {"disabled", [&] { panel.SetEnabled(false); }, 0},
    };
    for (const Change& change : changes) {
        change.make();
        // No tick runs between the change and the draw, so the renderer has to notice the change
        // while drawing.
        const SpriteBatch after = Shown();
        EXPECT_EQ(ui.rebuiltWidgets(), change.rebuilt) << change.what;
        // Without this check, a change that has no effect on the picture would pass the comparison
        // below and prove nothing.
        EXPECT_FALSE(Same(after, before)) << change.what << ": the change does not show";
        EXPECT_TRUE(Same(after, Draw(540, 960))) << change.what << ": the kept quads differ from the widgets";
        before = after;
    }
    // A new window size lays everything out again.
    UIScreen::SetWindowSize({600, 960});
    engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(Same(Shown(), Draw(540, 960)));
    EXPECT_EQ(ui.rebuiltWidgets(), 1);  // the label; the panel is disabled
}

}  // namespace
