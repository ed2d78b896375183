// Blanks (spaces only) taken off the ends of a text, as every line of the configuration files,
// the command tails and the listing are read.
#pragma once

#include <string>
#include <string_view>

// Leading and trailing blanks removed; trailing only; all blanks removed.
std::string trim(std::string_view text);
std::string trim_right(std::string_view text);
std::string remove_blanks(std::string_view text);
// The text less its trailing blanks, borrowed: for the lines read one by one.
inline std::string_view without_trailing_blanks(std::string_view text) {
  // Most lines end in something else: told at once.
  if (text.empty() || text.back() != ' ') return text;
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
