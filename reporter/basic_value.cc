// The leading number of a text, as VAL reads it.
#include "reporter/basic_value.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> basic_value(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  // One sign at most is taken, and blanks after it are left to the digit loop: " - 3" gives -3,
  // while "+-3" stops at the minus with no digit read and gives nothing.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  double value = 0;
  bool digits = false;
  for (; i < text.size() && (text[i] == ' ' || is_digit(text[i])); ++i) {
    if (text[i] == ' ') continue;
    value = value * 10 + (text[i] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && (text[i] == ' ' || is_digit(text[i])); ++i) {
      // A blank leaves `scale` as it is, so "2.5" and "2. 5" both add 5 * 0.1 to 2.
      if (text[i] == ' ') continue;
      value += (text[i] - '0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}
