// The remover's rules for resolution lines and appended tags.
#include "remover/resolution_line.h"

namespace {

constexpr std::size_t kBarIndex = 31;      // column 32
constexpr std::size_t kBracketIndex = 33;  // column 34
constexpr std::size_t kTaggedLineLength = 78;
constexpr std::size_t kLastBarColumn = 49;

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool is_colour_code(std::string_view line, std::size_t at) {
  return at + 4 <= line.size() && line[at] == '@' && line[at + 1] == 'X' &&
         is_hex_digit(line[at + 2]) && is_hex_digit(line[at + 3]);
}

std::string_view trim_right(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The line without its colour codes.
std::string visible_text(std::string_view line) {
  std::string visible;
  for (std::size_t k = 0; k < line.size();) {
    if (is_colour_code(line, k)) {
      k += 4;
    } else {
      visible += line[k++];
    }
  }
  return visible;
}

// "[" digits "x" digits "x" digits "]".
bool is_resolution_tag(std::string_view text) {
  if (text.empty() || text.front() != '[') return false;
  std::size_t at = 1;
  for (const char after : {'x', 'x', ']'}) {
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first || at >= text.size() || text[at] != after) return false;
    ++at;
  }
  return at == text.size();
}

// The start of a tag that ends a visible text of 78 characters after a blank, or npos.
std::size_t tag_start(std::string_view visible) {
  if (visible.size() != kTaggedLineLength) return std::string_view::npos;
  const std::size_t start = visible.rfind('[');
  if (start == std::string_view::npos || start == 0 || visible[start - 1] != ' ' ||
      !is_resolution_tag(visible.substr(start)))
    return std::string_view::npos;
  return start;
}

// The visible text of a line, borrowed when the line holds no colour code: most lines hold none.
std::string_view visible_of(std::string_view line, std::string& storage) {
  if (line.find("@X") == std::string_view::npos) return line;
  storage = visible_text(line);
  return storage;
}

// Only a line whose visible text ends in "]" can carry a tag at its end.
bool may_end_in_tag(std::string_view line) {
  return !line.empty() && (line.back() == ']' || line.find("@X") != std::string_view::npos);
}

bool is_tag_line(std::string_view visible) {
  const std::size_t start = tag_start(visible);
  if (start == std::string_view::npos) return false;
  const std::string_view before = visible.substr(0, start);
  const std::size_t bar = before.find_first_not_of(' ');
  return bar != std::string_view::npos && bar < kLastBarColumn && before[bar] == '|' &&
         before.find_first_not_of(' ', bar + 1) == std::string_view::npos;
}

// The first "|" in column 32, the first "[" in column 34, the first "]" and the first "x" of the
// line after it, and a true tag from column 34 to the end.
bool is_column_34_tag(std::string_view line) {
  return line.find('|') == kBarIndex && line.find('[') == kBracketIndex &&
         line.find(']') > kBracketIndex && line.find('x') > kBracketIndex &&
         is_resolution_tag(line.substr(kBracketIndex));
}

}  // namespace

bool is_resolution_line(std::string_view line) {
  line = trim_right(line);
  if (!may_end_in_tag(line)) return false;
  if (is_column_34_tag(line)) return true;
  std::string storage;
  return is_tag_line(visible_of(line, storage));
}

std::optional<std::string> without_appended_tag(std::string_view line) {
  line = trim_right(line);
  if (!may_end_in_tag(line)) return std::nullopt;
  std::string storage;
  const std::string_view visible = visible_of(line, storage);
  const std::size_t start = tag_start(visible);
  if (start == std::string_view::npos) return std::nullopt;
  // The text before the tag less its trailing blanks (those pixtal padded with), then the colour
  // codes that stood after the tag's start: codes stay where they stand.
  std::size_t at = 0;
  for (std::size_t seen = 0; at < line.size() && seen < start;) {
    if (is_colour_code(line, at)) {
      at += 4;
    } else {
      ++seen;
      ++at;
    }
  }
  std::string cut(trim_right(line.substr(0, at)));
  for (std::size_t k = at; k < line.size();) {
    if (is_colour_code(line, k)) {
      cut.append(line.substr(k, 4));
      k += 4;
    } else {
      ++k;
    }
  }
  return cut;
}
