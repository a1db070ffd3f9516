#include "platform/data/JsonDocument.h"

#include "platform/base/Log.h"

bool ParseJsonDocument(std::string_view text, const std::string& shownName, JsonDocument& out) {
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
