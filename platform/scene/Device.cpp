/*
 * Static shortcuts to the device state held by the running engine; settings are stored there, so
 * an engine must exist before they are used.
 */
#include "platform/scene/Device.h"

#include "platform/scene/Engine.h"

void Device::SetTargetFrameRate(int framesPerSecond) { Engine::Get().device().SetTargetFrameRate(framesPerSecond); }
int Device::targetFrameRate() { return Engine::Get().device().targetFrameRate(); }
void Device::SetMultiTouchEnabled(bool enabled) { Engine::Get().device().SetMultiTouchEnabled(enabled); }
void Device::SetScreenNeverSleeps(bool neverSleeps) { Engine::Get().device().SetScreenNeverSleeps(neverSleeps); }
void Device::Quit() { Engine::Get().device().Quit(); }

void Vibration::Vibrate(int milliseconds) {
    DeviceState& device = Engine::Get().device();
    // A request made while vibration is off is dropped, not saved: switching it on later does not
    // replay it.
    if (!device.vibrationEnabled) return;
    device.RecordVibration(milliseconds);
}

bool Vibration::vibrationEnabled() { return Engine::Get().device().vibrationEnabled; }
void Vibration::SetVibrationEnabled(bool enabled) { Engine::Get().device().vibrationEnabled = enabled; }
