// The layout of a file line of pixlst's listing, written by the lister and read back by pixtal's
// directory scan: the name left-aligned in its column, the GIF version right-aligned in the next
// three, then blank-separated words that a wider number moves right.
#pragma once

#include <cstddef>
#include <string_view>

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

// The texts of the listing's other lines. pixtal's scan reads the listing in capitals and looks
// for the start of each, its first `key` characters (e.g. "-NOT A GIF" anywhere in a line).
struct Marker {
  std::string_view text;
  std::size_t key;
  constexpr std::string_view key_text() const { return text.substr(0, key); }
};
// After the name column of a file that is not a GIF.
constexpr Marker kNotGif{"-not a gif file", 10};
// From column 1, then the file's full path and "'".
constexpr Marker kCannotOpen{"Couldn't open '", 13};
// The first line for a template that matches nothing, then the template.
constexpr Marker kNoMatch{"Error - no files match: ", 5};
// The last line, after the number of files listed.
constexpr Marker kFilesListed{" files listed.", 14};
// After the time of a GIF that does not end with its trailer (padding aside): it was cut short.
// pixtal's scan looks for it at the end of a line.
constexpr Marker kCutShort{"  -cut short", 12};

}  // namespace listing_layout
