#pragma once

#include <sstream>
#include <string>
#include <string_view>

/// The game's logging class. Messages go to the engine console at debug level
/// (Log and LogWarning) or error level (LogError), shown with `--verbose`; a
/// release build may switch them off entirely with `enabled`.
class DevLog {
public:
    static bool isDebugBuild;
    /// When false nothing is written at all.
    static bool enabled;

    template <class T>
    static void Log(const T& message) {
        Write(0, ToText(message));
    }
    template <class T>
    static void LogWarning(const T& message) {
        Write(1, ToText(message));
    }
    template <class T>
    static void LogError(const T& message) {
        Write(2, ToText(message));
    }

    /// Stored booleans, as `PlayerPrefsExt`: 1 for true, 0 for false.
    static void SetBool(std::string_view name, bool booleanValue);
    /// True exactly when the stored number is 1; a missing key reads as false.
    static bool GetBool(std::string_view name);
    /// True exactly when the stored number is 1; `defaultValue` when the key is missing.
    static bool GetBool(std::string_view name, bool defaultValue);

private:
    static void Write(int severity, std::string_view message);
    template <class T>
    static std::string ToText(const T& message) {
        if constexpr (std::is_convertible_v<T, std::string_view>) {
            return std::string(std::string_view(message));
        } else {
            std::ostringstream out;
            out << message;
            return out.str();
        }
    }
};
