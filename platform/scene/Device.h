#pragma once

/// Game-facing device calls on the running engine.
class Device {
public:
    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    static void SetMultiTouchEnabled(bool enabled);
    static void SetScreenNeverSleeps(bool neverSleeps);
    static void Quit();
};

/// Short device vibrations. `Vibrate` does nothing while `vibrationEnabled` is off;
/// the flag is on when the game starts and follows the settings switch.
class Vibration {
public:
    static void Vibrate(int milliseconds);
    static bool vibrationEnabled();
    static void SetVibrationEnabled(bool enabled);
};
