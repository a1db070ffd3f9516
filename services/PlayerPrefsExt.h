#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

/// Booleans and doubles in the stored settings. Only the class-level operations
/// are used; the class is never put on an object.
class PlayerPrefsExt : public Component {
public:
    /// Stores 1 for true, 0 for false.
    static void SetBool(std::string_view name, bool booleanValue);
    /// True exactly when the stored number is 1; a missing key reads as false.
    static bool GetBool(std::string_view name);
    /// True exactly when the stored number is 1; `defaultValue` when the key is missing.
    static bool GetBool(std::string_view name, bool defaultValue);

    /// Stores the shortest text that reads back as exactly `value`.
    static void SetDouble(std::string_view key, double value);
    /// The stored double; `defaultValue` when the key is missing or its text is not
    /// a number (with a log line). An empty stored text reads as 0.
    static double GetDouble(std::string_view key, double defaultValue);
    static double GetDouble(std::string_view key) { return GetDouble(key, 0.0); }

private:
    // The text form is the same everywhere ('.' as the decimal point, whatever the
    // device's language), so a stored value reads back the same after a change of locale.
    static std::string DoubleToString(double target);
    /// Empty text gives 0; false when the text is not a number.
    static bool StringToDouble(std::string_view target, double& out);
};
