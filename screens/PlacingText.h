#pragma once

#include <string>

/// A placing as the screens show it: the number followed by "ST" (1 and below),
/// "ND" (2), "RD" (3) or "TH" (4 and above): 1ST, 2ND, 3RD, 4TH, 12TH.
std::string PlacingText(int position);
