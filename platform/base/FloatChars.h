#pragma once

#include <charconv>

/// Shortest round-trip text of floating-point numbers and its reading back, as the
/// standard's `std::to_chars` / `std::from_chars` do them ("C" locale, '.' always).
///
/// Some standard libraries (the one of the web build) have only the integer forms of
/// those functions. `ToChars` and `FromChars` are exact replacements built on the C
/// library's correctly rounded `snprintf` and `strtod`; `FloatChars::to_chars` and
/// `FloatChars::from_chars` are what the game calls: the standard's own where the
/// library has them, these otherwise.
namespace FloatChars {

std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

#if defined(__EMSCRIPTEN__)
inline std::to_chars_result to_chars(char* first, char* last, double value) { return ToChars(first, last, value); }
inline std::to_chars_result to_chars(char* first, char* last, float value) { return ToChars(first, last, value); }
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return FromChars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return FromChars(first, last, value);
}
#else
using std::from_chars;
using std::to_chars;
#endif

}  // namespace FloatChars
