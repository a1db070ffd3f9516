#pragma once

#include <string>
#include <vector>

/// Writes a whole number short for a screen: at most three digits before the
/// point, at most two after it, trailing zeros dropped, and a magnitude suffix
/// ("1.23K", "10.5K", "1.5M", "2.14B"). The digits past the second decimal are
/// cut off, not rounded. Numbers below 1000 in magnitude come back in full.
///
/// Main thread only: the sign and the suffix list are class-wide state.
class SuffixFormat {
public:
    static std::string FormatWithSuffix(int num);

    /// The suffix of magnitude `index` (thousands to the power of `index`): "",
    /// "K", "M", "B", "T", then "a" to "z" without "k", then "aa" to "az", "ba"...
    /// The list grows by whole generations as far as it is asked for.
    static const std::string& Suffix(int index);

    /// Suffixes known so far (empty until the first lookup).
    static const std::vector<std::string>& suffixList() { return suffixList_; }
    /// Generations of letter suffixes appended so far.
    static int generationCount() { return generationCount_; }

private:
    static std::string FormatDigits(const std::string& digits);
    static void AppendGeneration();

    static inline std::vector<std::string> suffixList_;
    static inline int generationCount_ = 0;
    static inline bool negative_ = false;
};
