#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/UIDrawList.h"

namespace richtext {
/// Splits a label's text into runs: `<color=#rrggbb>` (or `#rrggbbaa`) ... `</color>`
/// colour what they enclose (they nest), `<sprite=N>` stands for sprite N of the
/// label's sprite set. Anything else, malformed tags included, is shown as written.
/// Neighbouring text of the same colour forms one run.
std::vector<TextRun> Parse(std::string_view text);
/// The same text with no markup at all (one run of plain text).
std::vector<TextRun> Plain(std::string_view text);
}  // namespace richtext
