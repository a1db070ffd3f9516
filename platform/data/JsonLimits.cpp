/*
 * Scans raw bytes to find excessive nesting, turns byte offsets into positions and shortens values
 * for log lines, without needing a JSON parser.
 */
#include "platform/data/JsonLimits.h"

namespace json_limits {

size_t FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it still do not count.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > maxDepth) return i;
                break;
            case ']':
            case '}':
                // A stray closing bracket must not push the depth below zero, or later nesting
                // would be undercounted.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::string_view::npos;
}

std::string LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string Shown(std::string_view value, size_t maxBytes) {
    const bool cut = value.size() > maxBytes;
    std::string out(value.substr(0, cut ? maxBytes : value.size()));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    // With maxBytes 80, a 200-byte value gives its first 80 bytes and "... (200 bytes)", so a cut
    // result is longer than maxBytes.
    if (cut) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

}  // namespace json_limits
