/*
 * Remembers the device settings the game asks for and passes each change to a replaceable backend,
 * so a backend plugged in later can be brought up to date.
 */
#include "platform/host/DeviceState.h"

#include "platform/base/Log.h"

DeviceState::DeviceState() : backend_(std::make_unique<DeviceBackend>()) {}
DeviceState::~DeviceState() = default;

void DeviceState::SetBackend(std::unique_ptr<DeviceBackend> backend) {
    // A null argument falls back to the base class, whose calls do nothing, so the other methods
    // can use backend_ unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<DeviceBackend>();
    // Settings made earlier went only to the previous backend, so the current values are applied
    // again here.
    backend_->ApplyTargetFrameRate(targetFrameRate_);
    backend_->ApplyMultiTouch(multiTouch_);
    backend_->ApplyScreenNeverSleeps(neverSleeps_);
}

void DeviceState::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
    backend_->ApplyTargetFrameRate(framesPerSecond);
}

void DeviceState::SetMultiTouchEnabled(bool enabled) {
    multiTouch_ = enabled;
    backend_->ApplyMultiTouch(enabled);
}

void DeviceState::SetScreenNeverSleeps(bool neverSleeps) {
    neverSleeps_ = neverSleeps;
    backend_->ApplyScreenNeverSleeps(neverSleeps);
}

void DeviceState::RecordVibration(int milliseconds) {
    // A long session taps thousands of times: keep only the recent history.
    if (vibrations_.size() >= kVibrationHistory) vibrations_.erase(vibrations_.begin());
    vibrations_.push_back(milliseconds);
    ++vibrationCount_;
    Log::Debug("vibrate " + std::to_string(milliseconds) + " ms");
    backend_->Vibrate(milliseconds);
}
