#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

class TextLabel;

/// Measures the frame rate and, once per run, lowers the render resolution in
/// proportion to it when the device cannot hold 30 frames per second; also offers
/// three fixed settings (75 %, 50 % and full size) and shows its measurements on
/// up to four labels. Every size is worked out from the screen size at creation,
/// so repeated changes never compound.
///
/// The one-time check starts with the first `CheckFPS`: while it runs, each frame
/// takes two measurement passes and one sample, and once `t` (game seconds since
/// creation, never reset) reaches 3 it decides from the latest smoothed rate. A
/// check started 3 s or more after creation therefore decides on its first frame.
class ScreenOptimizer : public Component {
public:
    /// Screen size in pixels at creation.
    int32_t scrWidth = 0;
    int32_t scrHeight = 0;
    /// The one-time check is running.
    bool checkFPS = false;
    /// CheckFPS was called before.
    bool firstCheck = false;
    /// Smoothed frame time in seconds.
    float deltaTime = 0.0f;
    /// Game seconds since the component started (two passes a frame while checking).
    float t = 0.0f;
    /// Smoothed frame rate, 1 / deltaTime.
    float fps = 0.0f;
    /// The automatic decision was taken.
    bool scrn = false;
    /// Sum and number of the frame-rate samples of the check.
    float aFps = 0.0f;
    int32_t fCount = 0;
    /// Optional labels: current rate, the check's average, the size at start, the size after a change.
    Ref<TextLabel> fpsText;
    Ref<TextLabel> avgFpsText;
    Ref<TextLabel> reso;
    Ref<TextLabel> resoAfter;

    /// Starts the one-time check; later calls do nothing.
    void CheckFPS();
    void ChangeResolutionTo75();
    void ChangeResolution50();
    void ChangeResolutionNormal();

    void Awake() override;
    void Update() override;

private:
    void Measure(float frameSeconds);
    void ChangeScreenResolution(float measured);
    /// Requests `fraction` of the start size and says so on `resoAfter`.
    void ChangeTo(float fraction, const char* ending);
    void ShowAfter(const char* ending);
    /// A routine that waits one physics step; nothing runs it.
    Routine Preload();
};
