#include "screens/PreviewSlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/SkinPreview.h"

namespace {
int nextPicture = 0;

// The slots showing each preview, latest last. Only the latest one films: a screen
// opened over another (the shop over the menu) hides the older picture anyway.
std::vector<Ref<PreviewSlot>>& Showing() {
    static std::vector<Ref<PreviewSlot>> slots;
    return slots;
}

void FilmOnlyTheLatest(const SkinPreview* target) {
    auto& slots = Showing();
    std::erase_if(slots, [](const Ref<PreviewSlot>& s) { return !s; });
    const PreviewSlot* latest = nullptr;
    for (const Ref<PreviewSlot>& s : slots)
        if (s->shownPreview() == target) latest = s.Get();
    for (const Ref<PreviewSlot>& s : slots) {
        if (s->shownPreview() != target) continue;
        if (Camera* cam = s->camera()) cam->gameObject().SetActive(s.Get() == latest);
    }
}
}  // namespace

SkinPreview* PreviewSlot::preview() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    return (colorPreview ? gm->skinPreviewColor : gm->skinPreview).Get();
}

void PreviewSlot::MakeCamera(SkinPreview& target) {
    Transform* stand = target.transform().parent();
    GameObject& holder = GameObject::Create(gameObject().name + " Camera", stand);
    Camera& cam = holder.AddComponent<Camera>();
    cam.clear = CameraClear::SolidColor;
    cam.clearColor = Color(0.0f);  // clear: the screen behind shows around the car
    cam.fieldOfView = fieldOfView;
    cam.nearClip = 0.5f;
    cam.farClip = 60.0f;
    cam.drawUnseen = true;  // the picture is shown by a screen, not by the stage
    camera_ = &cam;

    // One picture pixel per window pixel the widget covers (times `resolution`).
    RectTransform& rect = RectTransform::On(gameObject());
    const Canvas* canvas = rect.canvas();
    const float pixelsPerUnit = (canvas ? canvas->scaleFactor() : 1.0f) * resolution;
    const Vec2 size = rect.size();
    const int width = std::clamp(static_cast<int>(std::lround(size.x * pixelsPerUnit)), 16, 2048);
    const int height = std::clamp(static_cast<int>(std::lround(size.y * pixelsPerUnit)), 16, 2048);
    picture_ = std::make_shared<RenderTexture>(width, height);
    cam.targetTexture = picture_;
    atlasName_ = "PreviewPicture" + std::to_string(nextPicture++);
    atlas_ = SpriteAtlas::Parse("view 0 0 " + std::to_string(width) + " " + std::to_string(height), picture_, atlasName_);
}

void PreviewSlot::OnEnable() {
    SkinPreview* target = preview();
    if (!target) return;
    GameManager* gm = GameManager::Instance();
    target->EnsureModels();
    target->SetSkin(gm->SkinUsed());
    target->SetSkinColor(gm->SkinUsedColor());
    if (!camera_) MakeCamera(*target);
    // Placed each showing: the preview stands where the scene put it.
    const Vec3 base = target->transform().position();
    Transform& t = camera_->transform();
    t.SetPosition(base + cameraOffset);
    t.LookAt(base + Vec3(0.0f, lookHeight, 0.0f));
    // Offered again at each showing, in case the resource cache was cleared meanwhile.
    Resources::Provide<SpriteAtlas>("Sprites/" + atlasName_, atlas_);
    if (Image* image = gameObject().GetComponent<Image>()) image->sprite = SpriteRef{atlasName_, "view"};
    target->AddViewer();
    shown_ = target;
    Showing().push_back(this);
    FilmOnlyTheLatest(target);
}

void PreviewSlot::OnDisable() {
    if (Camera* cam = camera_.Get()) cam->gameObject().SetActive(false);
    // The picture is filmed afresh each frame it is shown: hidden, it holds no GPU memory.
    if (picture_) picture_->Release();
    std::erase_if(Showing(), [this](const Ref<PreviewSlot>& s) { return !s || s.Get() == this; });
    // The preview shown, not the game manager's: this may run while the game shuts down.
    if (SkinPreview* target = shown_.Get()) {
        FilmOnlyTheLatest(target);
        target->RemoveViewer();
    }
    shown_.Reset();
}

GAME_COMPONENT(PreviewSlot, field("colorPreview", &PreviewSlot::colorPreview),
               field("cameraOffset", &PreviewSlot::cameraOffset), field("lookHeight", &PreviewSlot::lookHeight),
               field("fieldOfView", &PreviewSlot::fieldOfView), field("resolution", &PreviewSlot::resolution));
