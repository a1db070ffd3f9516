/*
 * Turns the player record into compact JSON and back, and keeps it in the player preferences.
 * Writing and reading walk one shared field list, so both use the same keys. Loading parses the
 * stored text, writes the result out again and compares the two; on any difference the stored text
 * is copied to a backup key before the record is returned, so a later save cannot lose it. Loading
 * checks types and 32-bit limits only, while the game's own limits on level and money need a
 * separate call to ClampProgress.
 */
#include "core/UserData.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "platform/base/Log.h"
#include "platform/data/JsonLimits.h"
#include "platform/data/PlayerPrefs.h"

namespace {

using Json = nlohmann::ordered_json;

// Every field with its key, in stored order: one list for writing and reading.
template <class Data, class Visit>
void ForEachField(Data& data, Visit&& visit) {
    // These strings are the stored names, and their order is the stored order. Renaming one makes
    // existing records fall back to that field's default; reordering them makes Load treat
    // existing records as written in another form and back them up.
    visit("sound", data.sound);
    visit("vibrate", data.vibrate);
    visit("BGM", data.BGM);
    visit("tutorial", data.tutorial);
    visit("skinUsed", data.skinUsed);
    visit("skinUsedColor", data.skinUsedColor);
    visit("totalSkin", data.totalSkin);
    visit("totalSkinColor", data.totalSkinColor);
    visit("level", data.level);
    visit("money", data.money);
    visit("upgradeSpeed", data.upgradeSpeed);
    visit("upgradeSize", data.upgradeSize);
    visit("upgradeWeight", data.upgradeWeight);
}

bool ReadField(const Json& value, bool& field) {
    if (!value.is_boolean()) return false;
    field = value.get<bool>();
    return true;
}

// The JSON library keeps the two integer kinds apart: a parsed 100 is unsigned, a parsed -5 is
// signed. Both are read at 64 bits and checked before narrowing, so 3000000000 is refused instead
// of wrapping. A refused value, 1.0 included, leaves the field as it was.
bool ReadField(const Json& value, int32_t& field) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const int64_t number = value.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
        field = static_cast<int32_t>(number);
        return true;
    }
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        field = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

void Note(std::string* problems, const std::string& text) {
    if (!problems) return;
    if (!problems->empty()) *problems += "; ";
    *problems += text;
}

}  // namespace

std::string UserData::ToJson() const {
    Json out = Json::object();
    ForEachField(*this, [&](const char* key, const auto& field) { out[key] = field; });
    return out.dump();
}

UserData UserData::FromJson(std::string_view text, std::string* problems) {
    if (problems) problems->clear();
    UserData data;
    // Deep nesting is refused unparsed: the JSON library's copies and writes of it overflow the stack.
    if (const size_t deep = json_limits::FindTooDeep(text); deep != std::string_view::npos) {
        Note(problems, "nested deeper than " + std::to_string(json_limits::kMaxDepth) + " levels at byte " +
                           std::to_string(deep));
        return data;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        Note(problems, "not JSON");
        return data;
    }
    if (!parsed.is_object()) {
        Note(problems, "not a JSON object");
        return data;
    }
    size_t known = 0;
    ForEachField(data, [&](const char* key, auto& field) {
        auto it = parsed.find(key);
        if (it == parsed.end()) {
            Note(problems, std::string("no \"") + key + "\"");
            return;
        }
        // Counted even if the value turns out unreadable, so that the subtraction after the loop
        // leaves just the keys outside the field list: 14 keys with all 13 fields present reports
        // 1.
        ++known;
        if (!ReadField(*it, field)) Note(problems, std::string("\"") + key + "\" holds " + json_limits::Shown(it->dump()));
    });
    if (parsed.size() > known) Note(problems, std::to_string(parsed.size() - known) + " unknown keys");
    return data;
}

void UserData::Save() const {
    PlayerPrefs::SetString(kKey, ToJson());
    PlayerPrefs::Save();
}

UserData UserData::Load() {
    // A number under the key (an edited or damaged store) is no record, but it is kept like any text.
    const std::string text =
        PlayerPrefs::HasInt(kKey) ? std::to_string(PlayerPrefs::GetInt(kKey)) : PlayerPrefs::GetString(kKey, "");
    if (text.empty()) return UserData();
    std::string problems;
    UserData data = FromJson(text, &problems);
    // Extra spaces or reordered keys parse without a problem, so only writing the record out again
    // shows that the text differs from the stored form.
    if (problems.empty() && data.ToJson() == text) return data;

    // Keep what we could not take in; it reaches the file with the next save,
    // in the same transaction as the record that replaces it.
    std::string backupKey = kUnreadableKey;
    // Tries "_data_unreadable", then "_data_unreadable1", "_data_unreadable2" and so on, stopping
    // at a free key or one that already holds this text. Loading the same damaged text repeatedly
    // therefore adds no further copies.
    for (int n = 1; PlayerPrefs::HasKey(backupKey); ++n) {
        if (PlayerPrefs::GetString(backupKey) == text) break;  // kept already, by an earlier run
        backupKey = std::string(kUnreadableKey) + std::to_string(n);
    }
    if (!PlayerPrefs::HasKey(backupKey)) PlayerPrefs::SetString(backupKey, text);
    Log::Warning("player record: stored text is not a complete record (" +
                 (problems.empty() ? std::string("written in another form") : problems) +
                 "); using defaults for what could not be read, the text is kept under \"" + backupKey + "\"");
    return data;
}

bool UserData::ClampProgress() {
    bool changed = false;
    // Moves a value to the nearer limit: level 0 becomes 1, money 1000000000 becomes 999999999.
    // Only the record in memory changes; storing it is left to the caller.
    const auto clamp = [&changed](const char* name, int32_t& value, int32_t lo, int32_t hi) {
        if (value >= lo && value <= hi) return;
        const int32_t was = value;
        value = value < lo ? lo : hi;
        changed = true;
        Log::Warning(std::string("player record: ") + name + " " + std::to_string(was) + " is out of range; using " +
                     std::to_string(value));
    };
    clamp("level", level, 1, kMaxLevel);
    clamp("money", money, 0, kMaxMoney);
    return changed;
}
