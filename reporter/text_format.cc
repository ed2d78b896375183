// The output templates, the number format and the date conversions of the reports.
#include "reporter/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

const std::string_view listing_template =
    "     \\                                    \\                 ###,###,###,###";
const std::string_view summary_template =
    "          \\                                    \\            ###,###,###,###";
const std::string_view count_format = "###,###,###";

namespace {

bool is_number_character(char c) {
  return c == '#' || c == ',';
}

}  // namespace

std::string format_number(std::string_view field, double value) {
  std::string out;
  append_number(out, field, value);
  return out;
}

void append_number(std::string& out, std::string_view field, double value) {
  double rounded = std::round(value);  // halves go away from zero
  bool negative = rounded < 0;
  std::uint64_t magnitude = static_cast<std::uint64_t>(std::fabs(rounded));
  char digits[20];
  const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const std::string_view shown(digits, static_cast<std::size_t>(end - digits));
  const std::size_t start = out.size();
  out.resize(start + std::max(field.size(), kLongestNumber));
  const char* written = write_digits(out.data() + start, field, shown, negative);
  out.resize(static_cast<std::size_t>(written - out.data()));
}

char* write_digits(char* at, std::string_view field, std::string_view digits, bool negative) {
  bool commas = false;  // looked for here: a short field, for every line of a listing report
  for (char c : field) {
    if (c == ',') {
      commas = true;
      break;
    }
  }
  const std::size_t length =
      (negative ? 1 : 0) + digits.size() + (commas ? (digits.size() - 1) / 3 : 0);
  // Too wide: the number takes the room it needs.
  for (std::size_t blanks = length; blanks < field.size(); ++blanks) *at++ = ' ';
  if (negative) *at++ = '-';
  // The first group holds what is left over by the groups of three.
  std::size_t group = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    *at++ = digits[i];
    if (--group == 0 && i + 1 < digits.size()) {
      if (commas) *at++ = ',';
      group = 3;
    }
  }
  return at;
}

std::string fill_template(std::string_view pattern, std::string_view text, double value) {
  std::string out;
  std::size_t i = 0;
  bool name_done = false, number_done = false;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '\\' && !name_done) {
      std::size_t close = pattern.find('\\', i + 1);
      std::size_t width = (close == std::string_view::npos ? pattern.size() : close + 1) - i;
      std::string name(text.substr(0, width));
      name.resize(width, ' ');
      out += name;
      i += width;
      name_done = true;
    } else if (c == '#' && !number_done) {
      std::size_t end = i;
      while (end < pattern.size() && is_number_character(pattern[end])) ++end;
      out += format_number(pattern.substr(i, end - i), value);
      i = end;
      number_done = true;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

namespace {

// Characters from..to (counted from 1) of a text; those past its end are absent.
std::string_view characters(std::string_view text, std::size_t from, std::size_t to) {
  if (from > text.size()) return {};
  return text.substr(from - 1, to - from + 1);
}

std::string_view trimmed(std::string_view text) {
  std::size_t first = 0, end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

}  // namespace

std::string to_sortable_date(std::string_view date) {
  std::string out;
  to_sortable_date(date, out);
  return out;
}

void to_sortable_date(std::string_view date, std::string& out) {
  const std::string_view t = trimmed(date);
  const std::string_view year = characters(t, 7, 8);
  const std::string_view month_day = characters(t, 1, 5);
  // DOS dates begin in 1980: 80 to 99 are 19YY, 00 to 79 are 20YY (in text order, year >= "80").
  const auto byte = [&year](std::size_t i) { return static_cast<unsigned char>(year[i]); };
  const bool nineteen =
      !year.empty() && (byte(0) > '8' || (byte(0) == '8' && year.size() > 1 && byte(1) >= '0'));
  // Made in place and stored once: it runs for every listing line.
  char text[10];
  std::size_t length = 0;
  text[length++] = nineteen ? '1' : '2';
  text[length++] = nineteen ? '9' : '0';
  for (char c : year) text[length++] = c;
  text[length++] = '/';
  for (char c : month_day) text[length++] = c;
  out.assign(text, length);
}

std::string to_display_date(std::string_view date) {
  char text[kDisplayDateLength];
  return std::string(text, static_cast<std::size_t>(write_display_date(text, date) - text));
}

char* write_display_date(char* at, std::string_view date) {
  const std::string_view t = trimmed(date);
  for (char c : characters(t, 6, 10)) *at++ = c;
  *at++ = '/';
  for (char c : characters(t, 3, 4)) *at++ = c;
  return at;
}

std::string pad_left(std::string_view text, std::size_t width) {
  std::string s;
  if (text.size() < width) s.assign(width - text.size(), ' ');
  s += text;
  return s;
}
