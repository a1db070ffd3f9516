#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPointerRouter.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UIScreen.h"

namespace {
constexpr Vec2 kDefaultReference{1080.0f, 1920.0f};

void AppendSubtree(const GameObject& object, float alpha, const UIDrawContext& base, UIDrawList& list) {
    if (!object.activeInHierarchy() || object.isMarkedForDestroy()) return;
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    UIDrawContext context = base;
    context.groupAlpha = alpha;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->isActiveAndEnabled()) graphic->AppendDraw(list, context);
    }
    for (Transform* child : object.transform().children()) AppendSubtree(child->gameObject(), alpha, base, list);
}
}  // namespace

void Canvas::Awake() {
    RectTransform::On(gameObject());
    Layout();
}

void Canvas::OnEnable() { UIRenderer::Attach(); }

void Canvas::OnDisable() { UIRenderer::Detach(); }

void Canvas::Update() {
    const UIRect safe = UIScreen::safeArea();
    const Vec4 safeKey{safe.min, safe.max};
    if (UIScreen::windowSize() != fittedWindow_ || safeKey != fittedSafeArea_ || referenceResolution != fittedReference_) {
        Layout();
    }
    UIPointerRouter::RouteFrame();
}

RectTransform& Canvas::rectTransform() const { return RectTransform::On(gameObject()); }

void Canvas::Layout() {
    const UIRect safe = UIScreen::safeArea();
    fittedWindow_ = UIScreen::windowSize();
    fittedSafeArea_ = Vec4(safe.min, safe.max);
    fittedReference_ = referenceResolution;
    Vec2 reference = referenceResolution;
    if (!(reference.x >= 1.0f && reference.y >= 1.0f) || !std::isfinite(reference.x) || !std::isfinite(reference.y)) {
        Log::Warning("Canvas: reference resolution is not a positive size; using 1080 x 1920");
        reference = kDefaultReference;
    }
    // Nested canvases take their place from their parent rectangle; a canvas under
    // plain objects only (a scene's root object) is a root canvas all the same.
    const Transform* parent = transform().parent();
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) return;
    scale_ = std::min(safe.width() / reference.x, safe.height() / reference.y);
    RectTransform& rect = rectTransform();
    rect.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(safe.size() / scale_);
    rect.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    rect.SetLocalScale(Vec3(scale_, scale_, 1.0f));
    const Vec2 centre = safe.center();
    rect.SetLocalPosition({centre.x, centre.y, 0.0f});
}

Vec2 Canvas::size() const { return rectTransform().size(); }

Vec2 Canvas::ScreenToCanvas(Vec2 windowPoint) const {
    return Vec2(transform().InverseTransformPoint({windowPoint.x, windowPoint.y, 0.0f}));
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    return Vec2(transform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f}));
}

void Canvas::BuildDrawList(UIDrawList& list) const {
    UIDrawContext base;
    base.canvasScale = scale_;
    base.sortOrder = sortOrder;
    base.canvas = this;
    AppendSubtree(gameObject(), 1.0f, base, list);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    Engine* engine = Engine::Current();
    if (!engine) return out;
    for (Canvas* c : engine->scene().FindAll<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // drawn with its root
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

UIDrawList Canvas::BuildAllDrawLists() {
    UIDrawList list;
    for (Canvas* c : ActiveCanvases()) c->BuildDrawList(list);
    return list;
}

GAME_COMPONENT(Canvas, field("referenceResolution", &Canvas::referenceResolution), field("sortOrder", &Canvas::sortOrder));
