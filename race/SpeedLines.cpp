#include "race/SpeedLines.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/scene/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"
#include "race/CameraEffects.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceScreens.h"
#include "race/SpeedStreaks.h"

namespace {
constexpr float kInner = 420.0f;   // streaks start this far from the middle...
constexpr float kOuter = 1250.0f;  // ...and wrap round past this
}  // namespace

void SpeedLines::Start() { Build(); }

void SpeedLines::Build() {
    // Only a game with screens has a canvas to draw on.
    Transform* canvas = RaceScreens::Canvas();
    if (!canvas || root_) return;
    GameObject& root = GameObject::Create("SpeedLines", canvas);
    RectTransform::On(root).Stretch();
    root.transform().SetAsFirstSibling();  // under every screen
    root_ = &root;
    SpeedStreaks& streaks = root.AddComponent<SpeedStreaks>();
    streaks.raycastTarget = false;
    streaks.length = length;
    streaks.width = width;
    for (int i = 0; i < count; ++i) {
        SpeedStreaks::Streak s;
        s.angle = 360.0f * (static_cast<float>(i) + Random::Range(0.1f, 0.9f)) / static_cast<float>(count);
        s.distance = Random::Range(kInner, kOuter);
        streaks.streaks.push_back(s);
    }
    streaks_ = &streaks;
    root.SetActive(false);
}

void SpeedLines::LateUpdate() {
    const GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->LevelController.Get() : nullptr;
    const PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
    float target = 0.0f;
    if (player && gm->IsGameplay && !player->isFinish && !player->isDie && !player->isPortal && CameraEffects::ShakeAllowed()) {
        const float over = (player->GetCurrentSpeed() - fromSpeed) / std::max(1.0f - fromSpeed, 1e-3f);
        target = maxAlpha * std::clamp(over, 0.0f, 1.0f);
    }
    const float dt = Time::unscaledDeltaTime();
    // Fade towards the target in about a fifth of a second, so a boost does not flicker.
    alpha_ += (target - alpha_) * std::min(1.0f, dt * 5.0f);
    if (target == 0.0f && alpha_ < 0.01f) alpha_ = 0.0f;
    GameObject* root = root_.Get();
    if (!root && target > 0.0f) Build();  // the screens may come after the camera
    root = root_.Get();
    if (!root) return;
    if (alpha_ <= 0.0f) {
        if (root->activeSelf()) root->SetActive(false);
        return;
    }
    if (!root->activeSelf()) root->SetActive(true);
    SpeedStreaks* streaks = streaks_.Get();
    if (!streaks) return;
    for (SpeedStreaks::Streak& s : streaks->streaks) {
        s.distance += rushSpeed * dt;
        if (s.distance > kOuter) s.distance = kInner + (s.distance - kOuter);
        // Brighter as they rush out, so they seem to come from the road ahead.
        const float out = (s.distance - kInner) / (kOuter - kInner);
        s.alpha = alpha_ * std::min(1.0f, out * 2.0f);
    }
}

void SpeedLines::OnDestroy() {
    if (GameObject* root = root_.Get()) GameObject::Destroy(root);
}

GAME_COMPONENT(SpeedLines, field("count", &SpeedLines::count), field("fromSpeed", &SpeedLines::fromSpeed),
               field("maxAlpha", &SpeedLines::maxAlpha), field("length", &SpeedLines::length),
               field("width", &SpeedLines::width), field("rushSpeed", &SpeedLines::rushSpeed));
