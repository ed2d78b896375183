// The output templates, the number format and the date conversions of the reports.
#include "reporter/text_format.h"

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

std::string grouped_digits(std::uint64_t magnitude, bool commas) {
  std::string digits = std::to_string(magnitude);
  if (!commas) return digits;
  std::string out;
  int from_right = static_cast<int>(digits.size());
  for (char d : digits) {
    out += d;
    --from_right;
    if (from_right > 0 && from_right % 3 == 0) out += ',';
  }
  return out;
}

}  // namespace

std::string format_number(std::string_view field, double value) {
  double rounded = std::round(value);  // halves go away from zero
  bool negative = rounded < 0;
  std::uint64_t magnitude = static_cast<std::uint64_t>(std::fabs(rounded));
  std::string text = grouped_digits(magnitude, field.find(',') != std::string_view::npos);
  if (negative) text.insert(text.begin(), '-');
  if (text.size() >= field.size()) return text;  // too wide: takes the room it needs
  return std::string(field.size() - text.size(), ' ') + text;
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
  // DOS dates begin in 1980: 80 to 99 are 19YY, 00 to 79 are 20YY.
  const std::string_view century = year >= "80" ? "19" : "20";
  // Made in place and stored once: it runs for every listing line.
  char text[10];
  std::size_t length = 0;
  for (char c : century) text[length++] = c;
  for (char c : year) text[length++] = c;
  text[length++] = '/';
  for (char c : month_day) text[length++] = c;
  out.assign(text, length);
}

std::string to_display_date(std::string_view date) {
  std::string out;
  append_display_date(out, date);
  return out;
}

void append_display_date(std::string& out, std::string_view date) {
  const std::string_view t = trimmed(date);
  out += characters(t, 6, 10);
  out += '/';
  out += characters(t, 3, 4);
}

std::string pad_left(std::string_view text, std::size_t width) {
  std::string s;
  if (text.size() < width) s.assign(width - text.size(), ' ');
  s += text;
  return s;
}
