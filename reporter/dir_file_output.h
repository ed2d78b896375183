// Where the DIR annotation writes the new content of a DIR file, line by line: the DIR file's safe
// rewrite in a run, the check's record of it in pixtal --check.
#pragma once

#include <string>
#include <string_view>

class DirFileOutput {
 public:
  virtual ~DirFileOutput() = default;
  // One line of the new content, without its line end (the rewrite adds CR LF).
  virtual void write_line(std::string_view line) = 0;
  // After the last line (before the rewrite is committed).
  virtual void end() {}
  // A piece of a line too long to be held, passed through unchanged; the last piece of the line
  // comes with `line_ends`. By default the pieces make one line for write_line.
  virtual void write_piece(std::string_view piece, bool line_ends) {
    pieces_.append(piece);
    if (!line_ends) return;
    write_line(pieces_);
    pieces_.clear();
  }

 private:
  std::string pieces_;
};
