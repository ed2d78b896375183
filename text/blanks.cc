// Blanks taken off the ends of a text.
#include "text/blanks.h"

// Each result is an owned copy, so it outlives the borrowed text.
std::string trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  // "  a b  " gives first 2 and last 4, so 3 characters are kept.
  return std::string(text.substr(first, last - first + 1));
}

std::string trim_right(std::string_view text) {
  return std::string(without_trailing_blanks(text));
}

std::string remove_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}
