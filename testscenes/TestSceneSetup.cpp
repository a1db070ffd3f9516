/*
 * Gives the test scenes their common ground: the resource root, the stage objects and single
 * solids. OutdoorStage and Solid create their objects in the running scene and return a reference,
 * through which the caller can go on placing or extending them.
 */
#include "testscenes/TestSceneSetup.h"

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/host/LaunchOptions.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace TestSceneSetup {

// Call this before a scene loads its templates, since resource names are looked up under the root
// set here.
void Open(const LaunchOptions& options, const std::string& scene) {
    Resources::SetRoot(Resources::ChooseRoot(options.assetDir));
    Log::Info(scene);
}

GameObject& OutdoorStage(float fogStart, float fogEnd) {
    GameObject& settingsObject = GameObject::Create("RenderSettings");
    auto& settings = settingsObject.AddComponent<RenderSettings>();
    settings.fogStart = fogStart;
    settings.fogEnd = fogEnd;

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<Light>();

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<Camera>().fieldOfView = 60.0f;
    return cameraObject;
}

GameObject& Solid(const std::string& name, MeshHandle mesh, const Color& color, const Vec3& position, Transform* parent,
                  const Vec3& euler, ShadingMode mode) {
    GameObject& go = GameObject::Create(name, parent);
    // Position and angles are relative to the parent: under an unturned, unscaled parent at x =
    // 10, a position of x = 2 ends at x = 12.
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshRenderer>(std::move(mesh), Material::Make(color, mode, name));
    return go;
}

}  // namespace TestSceneSetup
