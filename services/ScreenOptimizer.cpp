/*
 * Turns frame times into a smoothed rate, and a rate into a requested screen size. Awake has to
 * run before any resize, because the size it stores is the base that requests are scaled from.
 * Update feeds Measure each frame; once CheckFPS has raised its flag, Update also gathers samples,
 * then hands the latest rate to ChangeScreenResolution. The fixed settings skip the measuring and
 * go through ChangeTo.
 */
#include "services/ScreenOptimizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/base/FloatChars.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Screen.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"

GAME_COMPONENT(ScreenOptimizer, field("deltaTime", &ScreenOptimizer::deltaTime),
               field("fpsText", &ScreenOptimizer::fpsText), field("avgFpsText", &ScreenOptimizer::avgFpsText),
               field("reso", &ScreenOptimizer::reso), field("resoAfter", &ScreenOptimizer::resoAfter));

namespace {

// The smallest whole number not below `value`, as text. A rate measured over frames
// of no game time (a pause) is endless or not a number: it is shown capped rather
// than turned into a nonsense integer.
std::string Ceiling(float value) {
    // Clamping would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(value)) return "0";
    const double c = std::ceil(static_cast<double>(value));
    const double capped = std::clamp(c, 0.0, 1e9);
    return std::to_string(static_cast<long long>(capped));
}

// Shortest decimal text that reads back as the same float ("14.6", "30", "29.25").
std::string FloatText(float value) {
    char buffer[48];
    const auto result = FloatChars::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Reads what the screen reports at this moment, so the labels show that and not the numbers just
// requested.
std::string Size() { return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()); }

int CeilToInt(float value) {
    const float c = std::ceil(value);
    // As a float the int maximum becomes 2147483648, so this comparison catches each value too
    // large for the cast.
    return c >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                    : static_cast<int>(c);
}

}  // namespace

void ScreenOptimizer::Awake() {
    scrWidth = Screen::width();
    scrHeight = Screen::height();
    if (reso) reso->text = "Resolution\n" + std::to_string(scrWidth) + "x" + std::to_string(scrHeight);
}

void ScreenOptimizer::CheckFPS() {
    if (firstCheck) return;
    checkFPS = true;
    firstCheck = true;
}

void ScreenOptimizer::Measure(float frameSeconds) {
    t += frameSeconds;
    // Moves a tenth of the way to the new frame time. From 0, a steady 0.02 s gives 0.002 after
    // one pass and 0.0038 after two, so the rate starts high and settles towards 50.
    deltaTime += (frameSeconds - deltaTime) * 0.1f;
    fps = 1.0f / deltaTime;
    if (fpsText) fpsText->text = "FPS: " + Ceiling(fps);
}

void ScreenOptimizer::Update() {
    const float frame = Time::deltaTime();
    Measure(frame);
    if (!checkFPS) return;
    // The same frame counts a second time, so t gains twice the frame time: a check begun at t = 0
    // ends after about 1.5 s.
    Measure(frame);
    if (scrn) return;
    aFps += fps;
    ++fCount;
    if (t >= 3.0f) {
        scrn = true;
        checkFPS = false;
        ChangeScreenResolution(fps);
    }
}

void ScreenOptimizer::ChangeScreenResolution(float measured) {
    // Only the label uses the average; the size follows from the latest rate.
    const float average = fCount > 0 ? aFps / static_cast<float>(fCount) : 0.0f;
    // Not a number (no frame time at all) counts as fast enough.
    const float rate = std::isnan(measured) ? 30.0f : measured;
    // A rate of 23.4 rounds up to 24 and gives 0.8, so 1920x1080 becomes 1536x864. Rates of 12 or
    // less stop at 0.4.
    const float scale = std::clamp(std::ceil(rate) / 30.0f, 0.4f, 1.0f);
    Screen::SetResolution(CeilToInt(scale * static_cast<float>(scrWidth)), CeilToInt(scale * static_cast<float>(scrHeight)),
                          true);
    if (avgFpsText) avgFpsText->text = "AVGFPS:\n" + FloatText(average);
    if (resoAfter) resoAfter->text = "ResoAfter\n" + Size();
}

// Leaves the check's state alone, so a check still running will replace the size chosen here when
// it decides.
void ScreenOptimizer::ChangeTo(float fraction, const char* ending) {
    Screen::SetResolution(CeilToInt(static_cast<float>(scrWidth) * fraction),
                          CeilToInt(static_cast<float>(scrHeight) * fraction), true);
    ShowAfter(ending);
}

void ScreenOptimizer::ShowAfter(const char* ending) {
    if (resoAfter) resoAfter->text = "ResoAfter\n" + Size() + ending;
}

void ScreenOptimizer::ChangeResolutionTo75() { ChangeTo(0.75f, "\n75%"); }
void ScreenOptimizer::ChangeResolution50() { ChangeTo(0.5f, "\n50%"); }
void ScreenOptimizer::ChangeResolutionNormal() { ChangeTo(1.0f, "\n100%"); }

Routine ScreenOptimizer::Preload() { co_await NextPhysicsStep{}; }
