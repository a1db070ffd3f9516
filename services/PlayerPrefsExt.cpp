/*
 * Keeps booleans as integers and doubles as text in the stored settings, with one pair of
 * converters serving both directions.
 */
#include "services/PlayerPrefsExt.h"

#include <charconv>

#include "platform/base/FloatChars.h"
#include "platform/base/Log.h"
#include "platform/data/PlayerPrefs.h"

void PlayerPrefsExt::SetBool(std::string_view name, bool booleanValue) {
    PlayerPrefs::SetInt(name, booleanValue ? 1 : 0);
}

bool PlayerPrefsExt::GetBool(std::string_view name) { return PlayerPrefs::GetInt(name, 0) == 1; }

bool PlayerPrefsExt::GetBool(std::string_view name, bool defaultValue) {
    // GetInt's fallback of 0 cannot tell a missing key from a stored false, so the key is checked
    // first. A stored 2 reads as false even when the default is true.
    if (!PlayerPrefs::HasKey(name)) return defaultValue;
    return PlayerPrefs::GetInt(name, 0) == 1;
}

void PlayerPrefsExt::SetDouble(std::string_view key, double value) {
    PlayerPrefs::SetString(key, DoubleToString(value));
}

double PlayerPrefsExt::GetDouble(std::string_view key, double defaultValue) {
    // A missing key yields the default as text, which then takes the same parsing path.
    const std::string text = PlayerPrefs::GetString(key, DoubleToString(defaultValue));
    double value = 0.0;
    if (StringToDouble(text, value)) return value;
    Log::Warning("stored settings: '" + std::string(key) + "' holds \"" + text + "\", not a number; using " +
                 DoubleToString(defaultValue));
    return defaultValue;
}

std::string PlayerPrefsExt::DoubleToString(double target) {
    char text[32];
    auto [end, error] = FloatChars::to_chars(text, text + sizeof text, target);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

bool PlayerPrefsExt::StringToDouble(std::string_view target, double& out) {
    if (target.empty()) {
        out = 0.0;
        return true;
    }
    auto [end, error] = FloatChars::from_chars(target.data(), target.data() + target.size(), out);
    // The whole text must be consumed: "1.5x" stops after "1.5" and is refused.
    return error == std::errc() && end == target.data() + target.size();
}
