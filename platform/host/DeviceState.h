#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// What the platform does for the device settings. The desktop backend keeps the
/// window's frame pacing and the screen saver; a phone backend plugs in here later.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    virtual void ApplyTargetFrameRate(int /*framesPerSecond*/) {}
    virtual void ApplyMultiTouch(bool /*enabled*/) {}
    virtual void ApplyScreenNeverSleeps(bool /*neverSleeps*/) {}
    virtual void Vibrate(int /*milliseconds*/) {}
};

/// Device settings of the running game and the quit request.
class DeviceState {
public:
    DeviceState();
    ~DeviceState();

    void SetBackend(std::unique_ptr<DeviceBackend> backend);
    DeviceBackend& backend() { return *backend_; }

    void SetTargetFrameRate(int framesPerSecond);
    int targetFrameRate() const { return targetFrameRate_; }
    void SetMultiTouchEnabled(bool enabled);
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetScreenNeverSleeps(bool neverSleeps);
    bool screenNeverSleeps() const { return neverSleeps_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// How many recent vibrations `vibrations()` keeps; older ones give way.
    static constexpr size_t kVibrationHistory = 64;
    /// The latest vibration requests that passed the switch, oldest first (milliseconds each).
    const std::vector<int>& vibrations() const { return vibrations_; }
    /// Every vibration request that passed the switch since start.
    uint64_t vibrationCount() const { return vibrationCount_; }
    void RecordVibration(int milliseconds);

    bool vibrationEnabled = true;

private:
    std::unique_ptr<DeviceBackend> backend_;
    int targetFrameRate_ = 60;
    bool multiTouch_ = true;
    bool neverSleeps_ = false;
    bool quitRequested_ = false;
    std::vector<int> vibrations_;
    uint64_t vibrationCount_ = 0;
};
