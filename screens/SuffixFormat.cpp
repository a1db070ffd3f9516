/*
 * Cuts a number's digits down to a short decimal and picks the suffix from their count.
 * FormatWithSuffix hands the sign to FormatDigits through negative_, so it must be set first, and
 * Suffix lengthens the shared list on demand.
 */
#include "screens/SuffixFormat.h"

#include <cstdint>

std::string SuffixFormat::FormatWithSuffix(int num) {
    // The magnitude is taken in 64 bits: the most negative int has no positive twin.
    negative_ = num < 0;
    const int64_t magnitude = negative_ ? -static_cast<int64_t>(num) : static_cast<int64_t>(num);
    return FormatDigits(std::to_string(magnitude));
}

std::string SuffixFormat::FormatDigits(const std::string& digits) {
    const std::string sign = negative_ ? "-" : "";
    const size_t len = digits.size();
    if (len < 4) return sign + digits;
    // For 12345 this is 4: 4 % 3 + 1 puts two digits before the point and 4 / 3 picks suffix 1,
    // giving 12.34K.
    const size_t a = len - 1;
    const size_t k = a % 3 + 1;
    // The point shields the whole part from the zero trimming: 100000 goes from 100.00 to 100, not
    // to 1.
    std::string t = digits.substr(0, k) + "." + digits.substr(k, 2);
    while (!t.empty() && t.back() == '0') t.pop_back();
    while (!t.empty() && t.back() == '.') t.pop_back();
    return sign + t + Suffix(static_cast<int>(a / 3));
}

const std::string& SuffixFormat::Suffix(int index) {
    if (suffixList_.empty()) suffixList_ = {"", "K", "M", "B", "T"};
    if (index < 0) return suffixList_.front();
    while (static_cast<size_t>(index) >= suffixList_.size()) AppendGeneration();
    // The reference points into the list, so it holds only until the list grows again.
    return suffixList_[static_cast<size_t>(index)];
}

void SuffixFormat::AppendGeneration() {
    if (generationCount_ == 0) {
        // Single letters; "k" would read as the thousands.
        for (char c = 'a'; c <= 'z'; ++c) {
            if (c != 'k') suffixList_.emplace_back(1, c);
        }
    } else {
        // The count is 1 at the first two-letter generation, which gives aa to az; 2 gives ba to
        // bz.
        const char first = static_cast<char>('a' + (generationCount_ - 1) % 26);
        for (char c = 'a'; c <= 'z'; ++c) suffixList_.push_back(std::string{first, c});
    }
    ++generationCount_;
}
