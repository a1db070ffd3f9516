/*
 * Builds an error screen from UI objects: a canvas root, a stretched backdrop, then a title, the
 * caller's detail and a fixed note. Show finds an existing screen by its root name, so repeated
 * calls do not stack copies. An engine must be current before the call, since its scene is
 * searched first.
 */
#include "core/DataErrorScreen.h"

#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace {
constexpr const char* kRootName = "Data Error Screen";

TextLabel& AddLabel(Transform& parent, const std::string& text, float fontSize, Vec2 at, Vec2 size) {
    GameObject& go = GameObject::Create("Label", &parent);
    RectTransform& rect = RectTransform::On(go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    TextLabel& label = go.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    // With rich text off, markup-like characters in a detail message are shown as written.
    label.richText = false;
    return label;
}
}  // namespace

GameObject* DataErrorScreen::Show(const std::string& detail) {
    Log::Error("data error screen: " + detail);
    // A repeated call only logs its detail; the screen keeps the text of the first call.
    if (GameObject* shown = Engine::Current()->scene().FindByName(kRootName)) return shown;
    // A camera is made only when the scene has no main one, using the same colour as the backdrop.
    if (!Camera::main()) Camera::CreateMain(Color(0.08f, 0.09f, 0.12f, 1.0f));

    GameObject& root = GameObject::Create(kRootName);
    RectTransform::On(root);
    root.AddComponent<Canvas>();
    GameObject& backdrop = GameObject::Create("Backdrop", &root.transform());
    RectTransform::On(backdrop).Stretch();
    backdrop.AddComponent<Image>().color = Color(0.08f, 0.09f, 0.12f, 1.0f);
    AddLabel(root.transform(), kTitle, 64.0f, {0.0f, 180.0f}, {960.0f, 120.0f});
    AddLabel(root.transform(), detail, 40.0f, {0.0f, -40.0f}, {900.0f, 300.0f});
    AddLabel(root.transform(), "Reinstalling the game brings it back. Your progress is kept.", 36.0f,
             {0.0f, -300.0f}, {900.0f, 160.0f});
    return &root;
}
