#include "platform/base/FloatChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace {

/// A decimal in scientific form: digits d0.d1d2... times ten to the `exponent`.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class T>
T ReadBack(const std::string& text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text.c_str(), nullptr);
    } else {
        return std::strtod(text.c_str(), nullptr);
    }
}

std::string Scientific(const Decimal& d) {
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) s.append(".").append(d.digits, 1);
    return s + "e" + std::to_string(d.exponent);
}

/// `value` (finite, above zero) correctly rounded to `count` significant digits.
Decimal Rounded(double value, int count) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
    Decimal d;
    const char* e = std::strchr(buffer, 'e');
    for (const char* c = buffer; c < e; ++c)
        if (*c != '.') d.digits += *c;
    d.exponent = std::atoi(e + 1);
    return d;
}

/// The same number of digits, one unit of the last digit up or down (nothing when
/// it would change the number of digits the other way than a carry).
bool Step(Decimal& d, int direction) {
    std::string& s = d.digits;
    if (direction > 0) {
        int i = static_cast<int>(s.size()) - 1;
        while (i >= 0 && s[static_cast<size_t>(i)] == '9') s[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[static_cast<size_t>(i)];
        }
        return true;
    }
    int i = static_cast<int>(s.size()) - 1;
    while (i >= 0 && s[static_cast<size_t>(i)] == '0') s[static_cast<size_t>(i--)] = '9';
    if (i < 0) return false;
    --s[static_cast<size_t>(i)];
    if (s[0] == '0') {
        if (s.size() == 1) return false;
        s.erase(s.begin());
        s.push_back('9');
        --d.exponent;
    }
    return true;
}

/// The fewest significant digits that read back as `value` exactly (and of those,
/// the closest to it: the correctly rounded one when it reads back).
template <class T>
Decimal Shortest(T value) {
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    for (int count = 1; count < kMaxDigits; ++count) {
        Decimal d = Rounded(static_cast<double>(value), count);
        if (ReadBack<T>(Scientific(d)) == value) return d;
        // Next to a power of two the gap below is half the gap above: the nearest
        // decimal may fall just outside while its neighbour is inside.
        for (int direction : {1, -1}) {
            Decimal n = d;
            if (Step(n, direction) && ReadBack<T>(Scientific(n)) == value) return n;
        }
    }
    return Rounded(static_cast<double>(value), kMaxDigits);
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result Format(char* first, char* last, T value) {
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, text + "nan");
    if (std::isinf(value)) return Put(first, last, text + "inf");
    if (value == 0) return Put(first, last, text + "0");
    const T magnitude = std::fabs(value);
    const Decimal d = Shortest(magnitude);
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    // Fixed or scientific, whichever is shorter; fixed on a tie.
    const int exponentDigits = std::abs(e) >= 100 ? 3 : 2;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = e >= n - 1 ? e + 1 : (e >= 0 ? n + 1 : 1 + -e + n);
    if (fixedLength > scientificLength) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
        text += d.digits.substr(0, 1);
        if (n > 1) text.append(".").append(d.digits, 1);
        return Put(first, last, text + buffer);
    }
    if (e >= n - 1) {
        if (e >= n) {
            // A whole number past the significant digits is written out exactly.
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
            return Put(first, last, text + buffer);
        }
        return Put(first, last, text + d.digits);
    }
    if (e >= 0) {
        const size_t whole = static_cast<size_t>(e) + 1;
        return Put(first, last, text + d.digits.substr(0, whole) + "." + d.digits.substr(whole));
    }
    return Put(first, last, text + "0." + std::string(static_cast<size_t>(-e - 1), '0') + d.digits);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || (*p | 0x20) != *word) return false;
    }
    return true;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* p = first;
    bool negative = false;
    if (p != last && *p == '-') {
        negative = true;
        ++p;
    }
    if (StartsWithNoCase(p, last, "inf")) {
        p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z'))) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    bool anyDigit = false;
    bool nonZero = false;
    auto digits = [&] {
        while (p != last && IsDigit(*p)) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
            ++p;
        }
    };
    digits();
    if (p != last && *p == '.') {
        ++p;
        digits();
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    const T read = ReadBack<T>(std::string(first, p));
    // Too large for the type, or so small it reads as zero: out of range, the
    // value left as it was. Subnormal results are in range.
    if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}

}  // namespace

namespace FloatChars {

std::to_chars_result ToChars(char* first, char* last, double value) { return Format(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Format(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) { return Parse(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Parse(first, last, value); }

}  // namespace FloatChars
