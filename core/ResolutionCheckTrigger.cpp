/*
 * Asks the optimizer for its frame-rate check once, on the first update that finds a race running.
 * Start settles which optimizer is used, and when the console shows debug lines it also builds
 * four labels and hands them to that optimizer. Without an optimizer, nothing happens.
 */
#include "core/ResolutionCheckTrigger.h"

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/ScreenOptimizer.h"

GAME_COMPONENT(ResolutionCheckTrigger, field("optimizer", &ResolutionCheckTrigger::optimizer));

void ResolutionCheckTrigger::Start() {
    if (!optimizer) optimizer = gameObject().GetComponent<ScreenOptimizer>();
    if (optimizer && Log::ConsoleLevel() <= LogLevel::Debug) ShowLabels(*optimizer);
}

void ResolutionCheckTrigger::Update() {
    if (checked_ || !optimizer) return;
    GameManager* game = GameManager::Instance();
    if (!game || !game->IsGameplay) return;
    // Never cleared here, so later races do not repeat the check.
    checked_ = true;
    optimizer->CheckFPS();
}

void ResolutionCheckTrigger::ShowLabels(ScreenOptimizer& target) {
    GameObject& canvasObject = GameObject::Create("Resolution labels", &gameObject().transform());
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.sortOrder = 1000;  // above every screen
    // The order decides the layout: slot 0 gets the short top label, and the loop bound must match
    // this array.
    Ref<TextLabel>* slots[] = {&target.fpsText, &target.avgFpsText, &target.reso, &target.resoAfter};
    for (int i = 0; i < 4; ++i) {
        GameObject& labelObject = GameObject::Create("Label", &canvasObject.transform());
        RectTransform& rect = RectTransform::On(labelObject);
        rect.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        rect.SetPivot(Vec2(0.0f, 1.0f));
        rect.SetSizeDelta(Vec2(300.0f, i == 0 ? 44.0f : 96.0f));
        // Offsets run down from the top-left corner: the tops lie at -16, -64, -164 and -264,
        // which leaves 4 units between neighbouring labels.
        rect.SetAnchoredPosition(Vec2(16.0f, -16.0f - (i == 0 ? 0.0f : 48.0f + 100.0f * static_cast<float>(i - 1))));
        TextLabel& label = labelObject.AddComponent<TextLabel>();
        label.fontSize = 30.0f;
        label.alignment = TextAlignment::TopLeft;
        label.color = Color(1.0f, 1.0f, 0.4f, 1.0f);
        *slots[i] = &label;
    }
    // The start size was written before the labels existed.
    target.reso->text = "Resolution\n" + std::to_string(target.scrWidth) + "x" + std::to_string(target.scrHeight);
}
