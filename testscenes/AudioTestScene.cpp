/*
 * Sets up a camera, a canvas with one label and a driver object, then leaves the rest to a
 * coroutine that the driver starts in Start. The coroutine waits for the clips, starts two loops,
 * steps through the effects by index and finally asks the device to quit. Label and log are
 * written just before each effect plays, so screen, log and mix can be matched. The pauses come
 * from AudioTestTiming and run on real time.
 */
#include "testscenes/AudioTestScene.h"

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/host/LaunchOptions.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/Routine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/AudioManager.h"
#include "services/Const.h"
#include "testscenes/TestSceneSetup.h"

namespace {

/// Drives the scene: preload, loops, one effect after another, quit.
class AudioTestDriver : public Component {
public:
    Ref<TextLabel> label;

    void Start() override { StartRoutine(Run(Ref<AudioTestDriver>(this))); }

private:
    void Show(const std::string& text) {
        if (label) label->text = text;
    }

    // Static, with the driver passed as a Ref: a coroutine copies its parameters into its own
    // frame, so the handle is still there after each wait.
    static Routine Run(Ref<AudioTestDriver> self) {
        AudioManager* manager = AudioManager::Instance();
        if (!manager) {
            Log::Error("audio test scene: no audio manager");
            Device::Quit();
            co_return;
        }
        // Kept as a Ref because the loop tests it again after each wait, which a raw pointer could
        // not answer.
        Ref<AudioManager> audio(manager);
        co_await audio->Preload();  // ends this routine too if the manager goes meanwhile
        Log::Info("audio test scene: clips loaded, starting the engine and tyre loops");
        self->Show("Car + Tire");
        audio->PlayCar(true);
        audio->PlayTire(true);
        co_await WaitRealSeconds{AudioTestTiming::loopsAlone};
        // Effect i is due about 1.5 + 0.25 * i seconds after the loops start, so effect 4 comes at
        // about 2.5 s.
        for (int i = 0; i < Const::TOTAL_SFX; ++i) {
            if (!audio) co_return;
            const std::string name = AudioManager::SBSFX(i);
            self->Show(name);
            Log::Info("audio test scene: playing " + name);
            audio->PlaySFX(static_cast<SFX>(i));
            co_await WaitRealSeconds{AudioTestTiming::effectSpacing};
        }
        self->Show("Car + Tire");
        co_await WaitRealSeconds{AudioTestTiming::tail};
        Log::Info("audio test scene: done");
        Device::Quit();
    }
};

}  // namespace

void BuildAudioTestScene(const LaunchOptions& options) {
    TestSceneSetup::Open(options, "audio test scene");

    Camera::CreateMain(Color(0.12f, 0.1f, 0.18f, 1.0f));

    GameObject& canvasObject = GameObject::Create("AudioCanvas");
    RectTransform::On(canvasObject);
    canvasObject.AddComponent<Canvas>();
    GameObject& labelObject = GameObject::Create("NowPlaying", &canvasObject.transform());
    RectTransform::On(labelObject).Stretch();
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.fontSize = 80;
    label.text = "Loading";

    GameObject& driverObject = GameObject::Create("AudioTest");
    driverObject.AddComponent<AudioTestDriver>().label = &label;
}
