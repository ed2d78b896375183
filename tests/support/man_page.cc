// Reading the programs' manual pages in tests.
#include "tests/support/man_page.h"

#include <gtest/gtest.h>

#include <fstream>

namespace testing_support {

// Reads a manual page's source by lines to pick out one section, and splits a macro line's text
// into words as roff quoting does for blanks.
std::vector<std::string> man_section(const std::string& program, const std::string& section) {
  std::ifstream page(std::string(PIXTAL_SOURCE_DIR) + "/man/" + program + ".1");
  EXPECT_TRUE(page) << "no manual page for " << program;
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind(".SH", 0) == 0) {
      // The whole line must match, so a heading written with quotes is not found.
      inside = line == ".SH " + section;
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> macro_arguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word: a "b c" "" gives three words, the last empty, while
  // repeated blanks add none.
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

}  // namespace testing_support
