// A number read as the BASIC of the board's tools reads one (its VAL): blanks skipped anywhere, a
// sign, digits, a decimal part; reading stops at the first other character.
#pragma once

#include <optional>
#include <string_view>

// The number at the start of `text`; nothing when no digit is read.
std::optional<double> basic_value(std::string_view text);
