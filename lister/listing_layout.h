// The layout of a file line of pixlst's listing, written by the lister and read back by pixtal's
// directory scan: the name left-aligned in its column, the GIF version right-aligned in the next
// three, then blank-separated words that a wider number moves right.
#pragma once

#include <cstddef>

namespace listing_layout {

// "%-14s": a longer name is kept whole. An 8.3 name fills columns 1 to 12 at most.
constexpr std::size_t kNameWidth = 14;
constexpr std::size_t kShortNameWidth = 12;
// "%3s", columns 15 to 17.
constexpr std::size_t kVersionWidth = 3;
constexpr std::size_t kWordsStart = kNameWidth + kVersionWidth;

// The places of the words after the version: width X height X colours, palette, size, date
// (MM/DD/YY) and time (HH:MM:SS).
struct Word {
  static constexpr std::size_t width = 0, first_x = 1, height = 2, second_x = 3, colours = 4,
                               palette = 5, size = 6, date = 7, time = 8;
};
constexpr std::size_t kWordCount = 9;

}  // namespace listing_layout
