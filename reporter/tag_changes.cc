// Counting the changed tags: the two files' entries paired in order, as they come.
#include "reporter/tag_changes.h"

#include "board/dir_line.h"
#include "board/resolution_tag.h"

void TagChanges::Side::line(std::string_view text, bool whole) {
  if (!whole) {
    in_block = false;
    return;
  }
  const std::string visible = visible_text(text);
  if (is_gif_entry_text(visible)) {
    tags.emplace_back();
    ++entries;
    in_block = true;
  } else if (!in_block || !is_continuation_text(visible)) {
    in_block = false;
    return;
  }
  const TagPlace place = find_tag(visible);
  if (place.kind != TagPlace::Kind::none) {
    tags.back() = place.tag;
  } else if (is_column_34_line(text)) {
    // The layout an earlier tool wrote: the annotation keeps or replaces it as the block's tag.
    tags.back() = std::string(column_34_tag(text));
  }
}

void TagChanges::old_line(std::string_view line, bool whole) {
  old_.line(line, whole);
  pair_off(false);
}

void TagChanges::new_line(std::string_view line, bool whole) {
  new_.line(line, whole);
  pair_off(false);
}

// Entries whose blocks have ended on both sides (every one at the end).
void TagChanges::pair_off(bool at_end) {
  auto closed = [at_end](const Side& side) {
    return side.tags.size() - (side.in_block && !at_end ? 1 : 0);
  };
  while (!old_.tags.empty() && !new_.tags.empty() && closed(old_) > 0 && closed(new_) > 0) {
    const std::string& before = old_.tags.front();
    const std::string& after = new_.tags.front();
    if (before != after) {
      if (before.empty()) {
        ++tagged_;
      } else if (after.empty()) {
        ++untagged_;
      } else {
        ++retagged_;
      }
    }
    old_.tags.pop_front();
    new_.tags.pop_front();
  }
}

std::string TagChanges::summary() {
  pair_off(true);
  if (old_.entries != new_.entries) return "rewritten";
  auto count = [](std::int64_t n, const char* what) { return std::to_string(n) + " " + what; };
  return count(tagged_, tagged_ == 1 ? "entry tagged, " : "entries tagged, ") +
         count(retagged_, "retagged, ") + count(untagged_, "untagged");
}
