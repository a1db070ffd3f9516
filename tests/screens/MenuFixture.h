#pragma once

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

/// The whole game headless, with a finger for the screens and ears for the sound.
class MenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ClearPlays();
    }
    /// Presses and releases at a widget's centre, one frame each.
    void TapOn(GameObject& widget) {
        Canvas* canvas = RectTransform::On(widget).canvas();
        ASSERT_NE(canvas, nullptr) << widget.name << " is not under a canvas";
        const Vec2 p = canvas->CanvasToScreen(RectTransform::On(widget).RectInCanvas().center());
        ScriptedInput finger(engine->input());
        finger.PressAt(p.x, p.y);
        Tick();
        finger.ReleaseAt(p.x, p.y);
        Tick();
    }
    /// Runs `seconds` of frames of 1/60 s.
    void Run(double seconds) { Tick(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Switches the screens and lets the switch apply.
    void Show(UISTATE state) {
        UI().UIState(state, 0.0f);
        Tick(2);
    }
    /// How often a clip has been played since the start (or the last Clear).
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const AudioPlayRecord& play : Audio::Recorder()->plays()) n += play.clip == clip;
        return n;
    }
    static void ClearPlays() { Audio::Recorder()->Clear(); }
    uint64_t Vibrations() const { return engine->device().vibrationCount(); }
    int LastVibration() const {
        const auto& v = engine->device().vibrations();
        return v.empty() ? 0 : v.back();
    }
};
