// A picture record of the table "RESOLUTION": six fixed-width text columns, and how a value is
// put in its column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The columns are wide enough for every value a GIF and its folder can give (sizes of 64 bits,
// sides and colour counts up to 65535), so no value is cut and text order stays value order.
constexpr std::size_t kFilenameWidth = 8;
constexpr std::size_t kFilesizeWidth = 20;
constexpr std::size_t kFiledateWidth = 10;
constexpr std::size_t kNumberWidth = 5;  // HORIZONTAL, VERTICAL and COLORS

struct PictureRecord {
  std::string filename;    // 8, left-aligned
  std::string filesize;    // 20, right-aligned digits
  std::string filedate;    // 10, YYYY/MM/DD, left-aligned
  std::string horizontal;  // 5, right-aligned digits
  std::string vertical;    // 5, right-aligned digits
  std::string colors;      // 5, right-aligned digits
};

// Stores a value in a column: blank-filled on the right (left-aligned) or on the left
// (right-aligned); a longer text keeps its first `width` characters.
std::string left_column(std::string_view text, std::size_t width);
std::string right_column(std::string_view text, std::size_t width);

// A name as stored (its first eight bytes, blank-filled) as one number whose order is the stored
// names' byte order.
std::uint64_t name_number(std::string_view name);
// The stored name of a number.
std::string name_of_number(std::uint64_t number);
