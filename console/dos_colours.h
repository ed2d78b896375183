// The DOS text colours: 0 to 7 dark, 8 to 15 their bright forms, with blue as bit 0 and red as
// bit 2, where ANSI numbers red 1 and blue 4.
#pragma once

#include <array>
#include <cstddef>

namespace dos {

// The ANSI colour number (0 to 7) of a DOS colour's dark form: brown is ANSI yellow.
constexpr int ansi_colour(int colour) {
  constexpr std::array<int, 8> kAnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOrder[static_cast<std::size_t>(colour & 7)];
}

}  // namespace dos
