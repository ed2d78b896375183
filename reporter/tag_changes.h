// The entries of a DIR file whose tag a run changes, counted as the lines of the file as it is
// and as the run leaves it come: each GIF entry's block carries the last tag in it, or none.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class TagChanges {
 public:
  // One line of the file as it is, and of the file after the run (trailing blanks removed);
  // `whole` is false for a line too long to be held, which is no entry and ends a block.
  void old_line(std::string_view line, bool whole = true);
  void new_line(std::string_view line, bool whole = true);
  // "3 entries tagged, 1 retagged, 0 untagged", once both files have ended; "rewritten" when
  // the two do not hold the same number of entries.
  std::string summary();

 private:
  // The tags of one file's entries, the last while its block may go on.
  struct Side {
    std::deque<std::string> tags;
    std::int64_t entries = 0;
    bool in_block = false;
    void line(std::string_view line, bool whole);
  };
  void pair_off(bool at_end);
  Side old_, new_;
  std::int64_t tagged_ = 0, retagged_ = 0, untagged_ = 0;
};
