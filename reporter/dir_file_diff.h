// pixtal --check's destination for the new content of one DIR file: compared, as the annotation
// writes it, with the file as it is, read by the run's own line reader, so that the hunks of the
// diff are given as they are found and no file, however long, is held in memory. A line too long
// for the reader to hold is compared by a digest of all its bytes and shown by its start.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "files/host_path.h"
#include "files/text_files.h"
#include "reporter/byte_match.h"
#include "reporter/dir_file_output.h"
#include "reporter/line_diff.h"
#include "reporter/tag_changes.h"

class DirFileDiff : public DirFileOutput {
 public:
  // What the run would do to the file.
  struct Outcome {
    bool lines_change = false;     // the diff has hunks
    bool trailing_blanks = false;  // lines of the file end in blanks, which a rewrite takes off
    bool line_ends = false;        // lines that do not end in CR LF, which a rewrite gives them
    std::string tags;              // the entries tagged, retagged, untagged
  };

  // `hunks` gets each hunk as it is found; `old_line` each line of the file as it is (trailing
  // blanks removed; not a line too long to be held).
  DirFileDiff(const dos::HostPath& path, const std::string& shown_name,
              std::function<void(const DiffHunk&)> hunks,
              std::function<void(std::string_view)> old_line);

  void write_line(std::string_view line) override;
  void write_piece(std::string_view piece, bool line_ends) override;
  // After the last line of the new content.
  Outcome finish();

 private:
  // A line too long to be held, as it comes in pieces.
  struct LongLine {
    std::string start;
    std::uint64_t length = 0;
    std::uint64_t hash = 14695981039346656037ull;
    void add(std::string_view piece);
    DiffText text() const;
  };
  void read_old_while_wanted();
  bool read_old_line();

  dos::LineReader old_;
  ByteMatch bytes_;
  LineDiff diff_;
  TagChanges tags_;
  std::function<void(std::string_view)> old_line_;
  LongLine new_long_;
  bool old_ended_ = false;
  bool trailing_blanks_ = false;
};
