// The resolution tag, how it is recognised on a DIR line, and the two lines that carry it.
#include "board/resolution_tag.h"

#include "text/blanks.h"

namespace {

// Builds tags such as [640x480x256], recognises them by shape alone and lays them out on DIR
// lines. All building ends in write_resolution_tag; the string forms only give it room. find_tag
// tests the cheap conditions first, then the tag's grammar, and is_bar_alone then decides which of
// the two layouts the line has. The column constants here are zero-based indexes, one less than
// the columns in their names.
constexpr std::size_t kColumn32 = 31;
constexpr std::size_t kColumn34 = 33;

std::size_t digits_at(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

}  // namespace

std::string resolution_tag(std::string_view horizontal, std::string_view vertical,
                           std::string_view colors) {
  std::string tag;
  resolution_tag(tag, horizontal, vertical, colors);
  return tag;
}

void resolution_tag(std::string& tag, std::string_view horizontal, std::string_view vertical,
                    std::string_view colors) {
  // Written in place: at most every character given and the four of the tag's own.
  tag.resize(horizontal.size() + vertical.size() + colors.size() + 4);
  // Skipped blanks leave room over: " 640", " 480" and " 256" get 16 characters and use 13, so the
  // string is cut back to the end returned.
  const char* end = write_resolution_tag(tag.data(), horizontal, vertical, colors);
  tag.resize(static_cast<std::size_t>(end - tag.data()));
}

char* write_resolution_tag(char* out, std::string_view horizontal, std::string_view vertical,
                           std::string_view colors) {
  const auto add_digits = [&out](std::string_view text) {
    for (char c : text)
      if (c != ' ') *out++ = c;
  };
  *out++ = '[';
  add_digits(horizontal);
  *out++ = 'x';
  add_digits(vertical);
  *out++ = 'x';
  add_digits(colors);
  *out++ = ']';
  return out;
}

bool is_resolution_tag(std::string_view text) {
  // Seven is the length of the shortest tag, [1x1x2]; testing it first also keeps front() and
  // back() off empty text.
  if (text.size() < 7 || text.front() != '[' || text.back() != ']') return false;
  std::size_t at = 1;
  for (int part = 0; part < 3; ++part) {
    std::size_t digits = digits_at(text, at);
    if (digits == 0) return false;
    at += digits;
    const char after = part < 2 ? 'x' : ']';
    if (at >= text.size() || text[at] != after) return false;
    ++at;
  }
  // The "]" after the third number must be the last character: "[1x1x2]]" leaves the loop with at
  // 7 and a size of 8.
  return at == text.size();
}

bool is_column_34_line(std::string_view line) {
  // Looked at for every line of a block: most fail at once.
  if (line.size() <= kColumn34 || line[kColumn32] != '|' || line[kColumn34] != '[') return false;
  // A missing "]" or "x" gives npos, which is greater than any column and passes here;
  // is_resolution_tag then refuses the line.
  return line.find('|') == kColumn32 && line.find('[') == kColumn34 && line.find(']') > kColumn34 &&
         line.find('x') > kColumn34 && is_resolution_tag(line.substr(kColumn34));
}

std::string_view column_34_tag(std::string_view line) {
  // substr throws on a line of fewer than 33 characters, so is_column_34_line must have accepted
  // the line before.
  return line.substr(kColumn34);
}

std::string with_column_34_tag(std::string_view line, std::string_view tag) {
  return std::string(line.substr(0, kColumn34)) + std::string(tag);
}

bool is_bar_alone(std::string_view visible) {
  // Most lines end in text: told from their last character.
  const std::size_t last = visible.find_last_not_of(' ');
  if (last == std::string_view::npos || visible[last] != '|') return false;
  const std::size_t bar = visible.find_first_not_of(' ');
  // bar is an index, so the largest one allowed, 48, is column 49.
  return bar != std::string_view::npos && visible[bar] == '|' &&
         bar < static_cast<std::size_t>(kLastBarColumn) &&
         visible.find_first_not_of(' ', bar + 1) == std::string_view::npos;
}

TagPlace find_tag(std::string_view visible) {
  TagPlace place;
  if (visible.size() != kTaggedLineLength || visible.back() != ']') return place;
  const std::size_t start = visible.rfind('[');
  // The test for start == 0 must come before the look at start - 1.
  if (start == std::string_view::npos || start == 0 || visible[start - 1] != ' ') return place;
  if (!is_resolution_tag(visible.substr(start))) return place;
  place.tag = visible.substr(start);
  const std::string_view before = visible.substr(0, start);
  if (is_bar_alone(before)) {
    place.kind = TagPlace::Kind::tag_line;
    place.bar_column = static_cast<int>(before.find('|')) + 1;
    return place;
  }
  place.kind = TagPlace::Kind::appended;
  place.text_end = before.find_last_not_of(' ') + 1;  // 0 for blanks alone
  return place;
}

std::string appended_form(std::string_view line, std::size_t visible_length, std::string_view tag) {
  std::string form;
  appended_form(form, line, visible_length, tag);
  return form;
}

std::string tag_line(int bar_column, std::string_view tag) {
  std::string line;
  tag_line(line, bar_column, tag);
  return line;
}

void appended_form(std::string& form, std::string_view line, std::size_t visible_length,
                   std::string_view tag) {
  form.assign(line);
  // Padding counts visible columns because colour codes take characters but no column: with 7
  // visible and a tag of 7, 64 blanks are added. Text and tag together must not exceed 78, or the
  // unsigned difference wraps.
  form.append(kTaggedLineLength - tag.size() - visible_length, ' ');
  form += tag;
}

void tag_line(std::string& form, int bar_column, std::string_view tag) {
  form.assign(kTaggedLineLength, ' ');
  // at() throws for a column outside 1 to 78; column 0 wraps to a huge index.
  form.at(static_cast<std::size_t>(bar_column) - 1) = '|';
  form.replace(kTaggedLineLength - tag.size(), tag.size(), tag);
}
