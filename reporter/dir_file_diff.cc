// The diff of a DIR file made as the annotation writes its new content.
#include "reporter/dir_file_diff.h"

#include <utility>

#include "text/blanks.h"

namespace {

// The bytes of a too long line that the report shows.
constexpr std::size_t kShownStart = 60;

}  // namespace

void DirFileDiff::LongLine::add(std::string_view piece) {
  if (start.size() < kShownStart) start.append(piece.substr(0, kShownStart - start.size()));
  length += piece.size();
  for (char c : piece) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
}

DiffText DirFileDiff::LongLine::text() const {
  return {start + "... (a line of " + std::to_string(length) + " bytes)", hash | 1};
}

DirFileDiff::DirFileDiff(const dos::HostPath& path, const std::string& shown_name,
                         std::function<void(const DiffHunk&)> hunks,
                         std::function<void(std::string_view)> old_line)
    : bytes_(path, shown_name), diff_(std::move(hunks)), old_line_(std::move(old_line)) {
  old_.open_or_fault(path, shown_name, /*stop_at_ctrl_z=*/true);
}

void DirFileDiff::write_line(std::string_view line) {
  tags_.new_line(line);
  diff_.add_new({std::string(line)});
  read_old_while_wanted();
}

void DirFileDiff::write_piece(std::string_view piece, bool line_ends) {
  new_long_.add(piece);
  if (!line_ends) return;
  tags_.new_line({}, /*whole=*/false);
  diff_.add_new(new_long_.text());
  new_long_ = LongLine();
  read_old_while_wanted();
}

void DirFileDiff::read_old_while_wanted() {
  while (diff_.wants_old() && read_old_line()) {
  }
}

// The next line of the file as it is into the diff; false (and the end given) at its end. The
// file's bytes are matched against its lines each ended by CR LF, as a rewrite ends them.
bool DirFileDiff::read_old_line() {
  if (old_ended_) return false;
  std::string piece;
  bool line_ends = true;
  if (!old_.read_piece(piece, line_ends)) {
    old_ended_ = true;
    diff_.end_old();
    return false;
  }
  if (line_ends) {
    std::string line = trim_right(piece);
    if (line.size() != piece.size()) trailing_blanks_ = true;
    bytes_.expect(piece);
    bytes_.expect("\r\n");
    old_line_(line);
    tags_.old_line(line);
    diff_.add_old({std::move(line)});
    return true;
  }
  LongLine long_line;
  do {
    bytes_.expect(piece);
    long_line.add(piece);
  } while (!line_ends && old_.read_piece(piece, line_ends));
  bytes_.expect("\r\n");
  tags_.old_line({}, /*whole=*/false);
  diff_.add_old(long_line.text());
  return true;
}

DirFileDiff::Outcome DirFileDiff::finish() {
  diff_.end_new();
  while (read_old_line()) {
  }
  Outcome outcome;
  outcome.lines_change = diff_.any_change();
  const auto ctrl_z = old_.ctrl_z_offset();
  outcome.line_ends = !(ctrl_z ? bytes_.matches(*ctrl_z) : bytes_.matches());
  outcome.trailing_blanks = trailing_blanks_;
  outcome.tags = tags_.summary();
  old_.close();
  return outcome;
}
