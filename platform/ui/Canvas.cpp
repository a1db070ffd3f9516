/*
 * Fits screen-space canvases to the window, projects world-space ones through the main camera, and
 * walks their widgets to build draw lists. Layout stores the scale and the inputs it used, and
 * Update compares those inputs with the current ones to decide whether to fit again. For drawing,
 * the top-level canvases are collected and sorted, then ForEachGraphic fills a context for each
 * and VisitSubtree carries it down the hierarchy. Nested canvases are drawn in that walk with the
 * context of their root, including its sort order.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/ActiveList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPointerRouter.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UIScreen.h"

namespace {
constexpr Vec2 kDefaultReference{1080.0f, 1920.0f};

// Every active widget under `object`, back to front, with the alpha of the groups above it.
void VisitSubtree(const GameObject& object, float alpha, UIDrawContext& context, const Canvas::GraphicVisitor& visit) {
    // An inactive or dying object hides its whole subtree, not just its own widgets.
    if (!object.activeInHierarchy() || object.isMarkedForDestroy()) return;
    // Groups are read in a pass of their own, so a group fades the widgets on its object whatever
    // the component order. Nested groups multiply: 0.5 under 0.5 gives 0.25.
    for (const auto& component : object.components()) {
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->enabled())
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    for (const auto& component : object.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        // The context is shared by the whole walk, so the alpha is written again before each
        // visit; alpha itself is passed by value and does not leak to siblings.
        context.groupAlpha = alpha;
        visit(*graphic, context);
    }
    for (Transform* child : object.transform().children()) VisitSubtree(child->gameObject(), alpha, context, visit);
}
}  // namespace

void Canvas::Awake() {
    // Layout returns early for world-space and nested canvases, so the RectTransform is made here
    // rather than left to it.
    RectTransform::On(gameObject());
    Layout();
}

void Canvas::OnEnable() {
    // Puts the canvas in the list that TopLevelCanvases reads; OnDisable undoes both steps.
    ActiveList<Canvas>::Add(*this);
    UIRenderer::Attach();
}

void Canvas::OnDisable() {
    ActiveList<Canvas>::Remove(*this);
    UIRenderer::Detach();
}

void Canvas::Update() {
    if (isWorldSpace()) {
        UIPointerRouter::RouteFrame();
        return;
    }
    const UIRect safe = UIScreen::safeArea();
    const Vec4 safeKey{safe.min, safe.max};
    // referenceResolution is a public field with no setter, so a change to it is noticed by this
    // comparison. Fitting comes before routing, so the pointer meets the new rectangle.
    if (UIScreen::windowSize() != fittedWindow_ || safeKey != fittedSafeArea_ || referenceResolution != fittedReference_) {
        Layout();
    }
    UIPointerRouter::RouteFrame();
}

RectTransform& Canvas::rectTransform() const { return RectTransform::On(gameObject()); }

void Canvas::Layout() {
    const UIRect safe = UIScreen::safeArea();
    // Recorded before the early returns and with the raw reference, so a nested canvas does not
    // run Layout each frame and a 0 x 0 reference does not repeat its warning.
    fittedWindow_ = UIScreen::windowSize();
    fittedSafeArea_ = Vec4(safe.min, safe.max);
    fittedReference_ = referenceResolution;
    Vec2 reference = referenceResolution;
    // The negated comparison catches NaN, and the finite checks catch infinity, which would pass
    // as at least 1.
    if (!(reference.x >= 1.0f && reference.y >= 1.0f) || !std::isfinite(reference.x) || !std::isfinite(reference.y)) {
        Log::Warning("Canvas: reference resolution is not a positive size; using 1080 x 1920");
        reference = kDefaultReference;
    }
    // Nested canvases take their place from their parent rectangle; a canvas under
    // plain objects only (a scene's root object) is a root canvas all the same.
    // World-space canvases are placed by their transform.
    if (isWorldSpace()) return;
    const Transform* parent = transform().parent();
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) return;
    // The smaller ratio keeps the whole reference visible. A 540 x 1200 area with a 1080 x 1920
    // reference gives min(0.5, 0.625) = 0.5, and the size becomes 1080 x 2400 units.
    scale_ = std::min(safe.width() / reference.x, safe.height() / reference.y);
    RectTransform& rect = rectTransform();
    rect.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(safe.size() / scale_);
    rect.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    rect.SetLocalScale(Vec3(scale_, scale_, 1.0f));
    const Vec2 centre = safe.center();
    // Must follow the anchor, pivot and size changes, since those move the rectangle to keep its
    // anchored position.
    rect.SetLocalPosition({centre.x, centre.y, 0.0f});
}

Vec2 Canvas::size() const { return rectTransform().size(); }

Vec2 Canvas::ScreenToCanvas(Vec2 windowPoint) const {
    // Relies on world units being window pixels, as Layout arranges for a root canvas. With scale
    // 0.5 and centre (270, 600), window point (270, 700) becomes (0, 200).
    return Vec2(transform().InverseTransformPoint({windowPoint.x, windowPoint.y, 0.0f}));
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    return Vec2(transform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f}));
}

CanvasPlacement Canvas::Placement() const {
    CanvasPlacement placement;
    const Camera* camera = Camera::main();
    if (!camera) return placement;
    const Vec2 window = UIScreen::windowSize();
    const Vec3 at = camera->WorldToScreenPoint(transform().position(), window.x, window.y);
    // Set before the visibility test, so a canvas behind the camera still has a depth to sort by.
    placement.depth = at.z;
    // Keeps the division by depth below away from zero; the negated test also rejects a NaN depth.
    if (!(at.z > std::max(camera->nearClip, 0.001f)) || !std::isfinite(at.x) || !std::isfinite(at.y)) return placement;
    const float fov = glm::radians(glm::clamp(camera->fieldOfView, 1.0f, 179.0f));
    // Pixels covered by one world unit at depth 1. A window 1000 high with a 90 degree view gives
    // 500; at depth 5 and scale 0.01 that makes 1 pixel per canvas unit.
    const float focalPixels = window.y * 0.5f / std::tan(fov * 0.5f);
    const Vec3 scale = transform().lossyScale();
    placement.pixelsPerUnit = std::max(std::fabs(scale.x), std::fabs(scale.y)) * focalPixels / at.z;
    placement.centre = Vec2(at);
    placement.visible = placement.pixelsPerUnit > 0.0f && std::isfinite(placement.pixelsPerUnit);
    return placement;
}

void Canvas::BuildDrawList(UIDrawList& list) const {
    ForEachGraphic([&list](const Graphic& graphic, const UIDrawContext& context) { graphic.AppendDraw(list, context); });
}

void Canvas::ForEachGraphic(const GraphicVisitor& visit) const {
    UIDrawContext base;
    base.canvasScale = scale_;
    base.sortOrder = sortOrder;
    base.canvas = this;
    if (isWorldSpace()) {
        const CanvasPlacement placement = Placement();
        if (!placement.visible) return;
        // Laid out in the world, shown flat towards the camera at the projected point.
        const Vec3 scale = transform().lossyScale();
        base.projected = true;
        base.worldToCanvas = transform().worldToLocalMatrix();
        base.screenCentre = placement.centre;
        base.screenPixelsPerUnit = placement.pixelsPerUnit;
        // Must be the same measure of scale as in Placement, because Graphic::MakeItem divides by
        // it to cancel the canvas's own scale.
        base.worldPerCanvasUnit = std::max(std::fabs(scale.x), std::fabs(scale.y));
        base.canvasScale = placement.pixelsPerUnit;
    }
    VisitSubtree(gameObject(), 1.0f, base, visit);
}

namespace {
void TopLevelCanvases(bool worldSpace, std::vector<Canvas*>& out) {
    // Cleared before the engine check, so without an engine the caller gets an empty list and not
    // last frame's canvases.
    out.clear();
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Canvas* c : ActiveList<Canvas>::All()) {
        if (!c->isActiveAndEnabled() || c->isWorldSpace() != worldSpace) continue;
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // drawn with its root
        out.push_back(c);
    }
    // In hierarchy order, as the scene lists them: canvases of one sort order draw in it.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return HierarchyBefore(a->gameObject(), b->gameObject());
    });
}

/// A stable sort that needs no memory of its own (std::stable_sort takes a buffer from
/// the heap each time), for the few canvases of a frame.
template <class T, class Before>
void SortInPlace(std::vector<T>& items, Before before) {
    // Insertion sort: an item moves forward only past items it must strictly precede, so equal
    // ones keep their order. The cost grows with the square of the count.
    for (size_t i = 1; i < items.size(); ++i) {
        for (size_t j = i; j > 0 && before(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
    }
}
}  // namespace

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
    TopLevelCanvases(false, out);
    // Needs a stable sort to keep the hierarchy order within one sort order: A(1), B(0), C(1)
    // becomes B, A, C.
    SortInPlace(out, [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    ActiveCanvases(out);
    return out;
}

void Canvas::ActiveWorldCanvases(std::vector<Canvas*>& out, std::vector<std::pair<float, Canvas*>>& byDepth) {
    TopLevelCanvases(true, out);
    byDepth.clear();
    // Depth is worked out once per canvas here, so the comparisons do not project it again.
    for (Canvas* c : out) byDepth.emplace_back(c->Placement().depth, c);
    SortInPlace(byDepth, [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < out.size(); ++i) out[i] = byDepth[i].second;
}

std::vector<Canvas*> Canvas::ActiveWorldCanvases() {
    std::vector<Canvas*> out;
    std::vector<std::pair<float, Canvas*>> byDepth;
    ActiveWorldCanvases(out, byDepth);
    return out;
}

UIDrawList Canvas::BuildAllDrawLists() {
    UIDrawList list;
    // Labels in the world lie on the 3D picture, under every screen.
    for (Canvas* c : ActiveWorldCanvases()) c->BuildDrawList(list);
    for (Canvas* c : ActiveCanvases()) c->BuildDrawList(list);
    return list;
}

GAME_COMPONENT(Canvas, field("referenceResolution", &Canvas::referenceResolution), field("sortOrder", &Canvas::sortOrder),
               field("renderMode", &Canvas::renderMode));
