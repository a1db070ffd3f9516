#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The stored player record: settings, owned and selected cars and paints, level
/// and money. Kept as compact JSON under "_data" in the stored settings, keys in
/// the order of the fields below.
class UserData {
public:
    bool sound = true;
    bool vibrate = true;
    bool BGM = true;  ///< music setting; stored and shown, drives no sound
    bool tutorial = true;
    int32_t skinUsed = 0;
    int32_t skinUsedColor = 0;
    int32_t totalSkin = 0;
    int32_t totalSkinColor = 0;
    int32_t level = 1;
    int32_t money = 100;
    int32_t upgradeSpeed = 1;
    int32_t upgradeSize = 1;
    int32_t upgradeWeight = 1;

    /// Stores the record under "_data" and flushes the stored settings.
    void Save() const;
    /// The stored record; a new one with the defaults when nothing is stored.
    /// A stored text that cannot be read fully gives the defaults for what cannot
    /// be read; the text itself is kept under "_data_unreadable" (or the next free
    /// "_data_unreadableN") so that no progress is thrown away. That holds whatever
    /// the stored value's kind: a number is kept as its text, and a blob is read as
    /// the text it holds (so a blob holding a record is the record).
    static UserData Load();

    /// The compact stored form.
    std::string ToJson() const;
    /// Reads a stored text. Fields missing, of the wrong type or out of range keep
    /// their defaults; `problems` (when given) says what could not be read and is
    /// empty exactly when the text was a complete record.
    static UserData FromJson(std::string_view text, std::string* problems = nullptr);

    /// Keeps level and money inside the range the game counts in: level 1 to
    /// kMaxLevel, money 0 to kMaxMoney (only an edited or damaged record leaves it).
    /// True when a value was changed; each change is logged once, here.
    bool ClampProgress();

    bool operator==(const UserData&) const = default;

    /// The highest level and money a record holds: far beyond play, far from the
    /// 32-bit limit, so one more race or level never wraps.
    static constexpr int32_t kMaxLevel = 1000000;
    static constexpr int32_t kMaxMoney = 999999999;

    static constexpr const char* kKey = "_data";
    static constexpr const char* kUnreadableKey = "_data_unreadable";
};
