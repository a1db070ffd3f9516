/*
 * Checks nesting depth with a plain text scan, then hands the text to the JSON library and turns
 * its exceptions into one log line and a false result.
 */
#include "platform/data/JsonDocument.h"

#include "platform/base/Log.h"
#include "platform/data/JsonLimits.h"

bool ParseJsonDocument(std::string_view text, const std::string& shownName, JsonDocument& out) {
    if (const size_t deep = json_limits::FindTooDeep(text); deep != std::string_view::npos) {
        Log::Error(shownName + ": nested deeper than " + std::to_string(json_limits::kMaxDepth) + " levels at " +
                   json_limits::LineAndColumn(text, deep) + "; not read");
        return false;
    }
    try {
        out = JsonDocument::parse(text.begin(), text.end());
        return true;
    } catch (const JsonDocument::exception& e) {
        // The library's text says where ("parse error at line 3, column 7: ..."); drop its id prefix.
        std::string what = e.what();
        const auto cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        Log::Error(shownName + ": malformed JSON: " + what);
        return false;
    }
}
