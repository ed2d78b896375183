// DIR lines by their visible characters: colour codes take no column.
#include "board/dir_line.h"

#include "board/picture_name.h"

namespace {

// Measures, cuts and reads DIR lines by what a caller sees. The functions that walk raw lines
// share is_colour_code and step four bytes over a code or one byte over anything else, so their
// counts agree. The entry functions expect text already freed of codes, because they rely on fixed
// columns.
constexpr std::size_t kNameField = 12;
// Counted from 0, the size field is columns 12 to 20, and 21 is the first column after it.
constexpr std::size_t kSizeFieldEnd = 21;

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// "@X" and two hexadecimal digits at `at`.
bool is_colour_code(std::string_view line, std::size_t at) {
  // The length test comes first and keeps the four reads inside the line, so a cut-off "@X0" at
  // the end is plain text.
  return at + 4 <= line.size() && line[at] == '@' && line[at + 1] == 'X' &&
         is_hex_digit(line[at + 2]) && is_hex_digit(line[at + 3]);
}

}  // namespace

std::string visible_text(std::string_view line) {
  std::string storage;
  return std::string(visible_text(line, storage));
}

std::string_view visible_text_made(std::string_view line, std::string& storage) {
  storage.clear();
  for (std::size_t k = 0; k < line.size();) {
    if (is_colour_code(line, k)) {
      k += 4;
    } else {
      storage += line[k++];
    }
  }
  return storage;
}

std::size_t visible_length(std::string_view line) {
  if (line.find('@') == std::string_view::npos) return line.size();
  std::size_t length = 0;
  for (std::size_t k = 0; k < line.size();) {
    if (is_colour_code(line, k)) {
      k += 4;
    } else {
      ++length;
      ++k;
    }
  }
  return length;
}

std::string cut_visible(std::string_view line, std::size_t from) {
  std::size_t at = 0;  // the place of visible character `from`
  // The walk stops right after the last kept character, so a code standing at the cut is left for
  // the loop below to append.
  for (std::size_t seen = 0; at < line.size() && seen < from;) {
    if (is_colour_code(line, at)) {
      at += 4;
    } else {
      ++seen;
      ++at;
    }
  }
  std::string cut(line.substr(0, at));
  // On an all-blank prefix find_last_not_of gives npos, and npos + 1 wraps to 0, which erases
  // everything.
  cut.erase(cut.find_last_not_of(' ') + 1);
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

bool is_continuation_text(std::string_view visible) {
  return !visible.empty() && (visible.front() == ' ' || visible.front() == '|');
}

bool is_gif_entry_text(std::string_view visible) {
  // ".GIF" must fit whole in the 12 columns, so it starts at index 8 at the latest, after an
  // eight-character name.
  return !visible.empty() && !is_continuation_text(visible) &&
         visible.substr(0, kNameField).find(".GIF") != std::string_view::npos;
}

std::string_view entry_base_name(std::string_view visible) {
  std::string_view name = visible.substr(0, kNameField);
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  return picture_name(name);
}

std::optional<std::string_view> entry_size(std::string_view visible) {
  if (visible.size() < kSizeFieldEnd) return std::nullopt;
  // A character right after the field means the number does not end in column 21.
  if (visible.size() > kSizeFieldEnd && visible[kSizeFieldEnd] != ' ') return std::nullopt;
  std::string_view field = visible.substr(kNameField, kSizeFieldEnd - kNameField);
  std::size_t first_digit = field.find_first_not_of(' ');
  if (first_digit == std::string_view::npos) return std::nullopt;
  std::string_view digits = field.substr(first_digit);
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
  }
  std::size_t first_significant = digits.find_first_not_of('0');
  // All zeros leave no significant digit, so a literal is returned; otherwise "000123" yields a
  // view of "123" inside the caller's text.
  if (first_significant == std::string_view::npos) return "0";
  return digits.substr(first_significant);
}
