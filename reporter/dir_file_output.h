// Where the DIR annotation writes the new content of a DIR file, line by line: the DIR file's safe
// rewrite in a run, the check's record of it in pixtal --check.
#pragma once

#include <string_view>

class DirFileOutput {
 public:
  virtual ~DirFileOutput() = default;
  // One line of the new content, without its line end (the rewrite adds CR LF).
  virtual void write_line(std::string_view line) = 0;
};
