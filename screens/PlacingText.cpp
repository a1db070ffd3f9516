/*
 * Joins the number to a suffix chosen by chained comparisons.
 */
#include "screens/PlacingText.h"

std::string PlacingText(int position) {
    const char* suffix = position <= 1 ? "ST" : position == 2 ? "ND" : position == 3 ? "RD" : "TH";
    return std::to_string(position) + suffix;
}
