/*
 * Fits text to fixed column widths and turns stored names into numbers and back. A short name is
 * filled with blanks in its number too, so "PIC" and its padded form give the same one.
 */
#include "reporter/picture_record.h"

std::string left_column(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string right_column(std::string_view text, std::size_t width) {
  // Cut first, so the subtraction below cannot wrap.
  text = text.substr(0, width);
  std::string s(width - text.size(), ' ');
  s += text;
  return s;
}

std::uint64_t name_number(std::string_view name) {
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < kFilenameWidth; ++i)
    number = number << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : ' ');
  return number;
}

std::string name_of_number(std::uint64_t number) {
  std::string name(kFilenameWidth, ' ');
  for (std::size_t i = kFilenameWidth; i-- > 0; number >>= 8)
    name[i] = static_cast<char>(number & 0xff);
  return name;
}
