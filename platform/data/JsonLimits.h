#pragma once

// Limits on the JSON the game reads from files and the store. The JSON library
// copies and writes nested values recursively, so a value nested deeply enough
// runs the stack out; such text is refused before it is parsed.

#include <cstddef>
#include <string>
#include <string_view>

namespace json_limits {

/// Arrays and objects nested deeper than this are refused (templates use fewer than 20).
constexpr int kMaxDepth = 128;
/// How much of a bad value a log line shows.
constexpr size_t kShownBytes = 80;

/// The byte offset at which `text` first opens an array or object deeper than
/// `maxDepth`, or std::string_view::npos when it never does. Brackets inside
/// strings do not count; the text need not be valid JSON.
size_t FindTooDeep(std::string_view text, int maxDepth = kMaxDepth);

/// "line L, column C" of a byte offset, for messages.
std::string LineAndColumn(std::string_view text, size_t offset);

/// `value` as a log line may show it: whole when short, else its first bytes and
/// "... (N bytes)". Control bytes are shown as '?'.
std::string Shown(std::string_view value, size_t maxBytes = kShownBytes);

}  // namespace json_limits
