// The lines of pixtal --check's report as a terminal or a file shows them: the PC characters in
// the locale's character set, so that no byte of a DIR file reaches a terminal as a control
// character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "process/standard_output.h"

class ReportWriter {
 public:
  explicit ReportWriter(TextOutput& out);

  void line(std::string_view text);
  // An empty line, unless the last line was one (or nothing was written yet).
  void gap();
  // A heading and its items, two blanks in, or "none".
  void section(std::string_view heading, const std::vector<std::string>& items);

 private:
  TextOutput& out_;
  bool utf8_;
  bool blank_ = true;
  std::string shown_;
};
