/*
 * Fills the list of rival names on Awake from one text resource, keeping the lines whose length in
 * UTF-16 units is within the limits.
 */
#include "services/NameManager.h"

#include <memory>

#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"

GAME_COMPONENT(NameManager);

void NameManager::Awake() { LoadStage(); }

void NameManager::LoadStage() {
    const std::shared_ptr<TextAsset> names = Resources::Load<TextAsset>("Name");
    if (!names) {
        // The leaderboard still fills its rows (see UILeaderboard), so this is not fatal.
        Log::Error("NameManager: no names resource at 'Name'; the leaderboard shows placeholder rivals");
        name.clear();
        return;
    }
    name = UsableNames(names->text);
}

std::vector<std::string> NameManager::UsableNames(std::string_view text) {
    std::vector<std::string> kept;
    size_t start = 0;
    // With "<=" the text after the last line feed is handled too, even when empty. At the end of
    // the text start becomes size + 1, which ends the loop. "Al\nB\nEve" keeps "Al" and "Eve"; "B"
    // is too short.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        const int length = Utf16Length(piece);
        if (length >= MIN_NAME_LENGTH && length <= MAX_NAME_LENGTH) kept.emplace_back(piece);
        start = end + 1;
    }
    return kept;
}

int NameManager::Utf16Length(std::string_view text) {
    int units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        // The lead byte tells how many bytes follow. Bytes outside these ranges leave extra at 0
        // and count singly.
        if (lead >= 0xC2 && lead <= 0xDF) extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF) extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4) extra = 3;
        bool valid = extra > 0;
        for (size_t k = 1; valid && k <= extra; ++k) {
            // A sequence cut off by the end of the text fails here. Only its lead byte is then
            // consumed, and the next byte is examined afresh.
            valid = i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid) {
            units += extra == 3 ? 2 : 1;  // beyond U+FFFF a character takes a surrogate pair
            i += extra + 1;
        } else {
            units += 1;  // ASCII, or a stray byte that shows as one replacement character
            i += 1;
        }
    }
    return units;
}
