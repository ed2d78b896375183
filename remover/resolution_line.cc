// The remover's rules for resolution lines and appended tags, over the board's tag rules.
#include "remover/resolution_line.h"

#include "board/dir_line.h"
#include "board/resolution_tag.h"
#include "text/blanks.h"

namespace {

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

}  // namespace

bool is_resolution_line(std::string_view line) {
  line = without_trailing_blanks(line);
  if (!may_end_in_tag(line)) return false;
  if (is_column_34_line(line)) return true;
  std::string storage;
  return find_tag(visible_of(line, storage)).kind == TagPlace::Kind::tag_line;
}

std::optional<std::string> without_appended_tag(std::string_view line) {
  line = without_trailing_blanks(line);
  if (!may_end_in_tag(line)) return std::nullopt;
  std::string storage;
  const std::string_view visible = visible_of(line, storage);
  const TagPlace place = find_tag(visible);
  if (place.kind == TagPlace::Kind::none) return std::nullopt;
  // The text before the tag less its trailing blanks (those pixtal padded with), then the colour
  // codes that stood after the tag's start: codes stay where they stand.
  return cut_visible(line, visible.size() - place.tag.size());
}
