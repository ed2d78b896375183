// The differences between two versions of a text, line by line, in hunks of a unified diff
// ("@@ -5,7 +5,8 @@", then context, removed and added lines). Built for files that change in
// places (a line replaced, a line added): the lines are matched in order, and after a difference
// the nearest place where both agree again is taken, so the diff is always a true one (applying it
// gives the new text) and is small where changes are far apart. The lines come one by one and
// each hunk is given as soon as it is whole, so a text of any length takes no more memory than
// the look-ahead and one hunk (a hunk that would grow past kMostHunkLines is given in parts).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A line as the diff compares it: its text, and for a line too long to be held whole the digest
// of all its bytes (the text then shows only its start).
struct DiffText {
  std::string text;
  std::uint64_t digest = 0;
  bool operator==(const DiffText&) const = default;
};

struct DiffLine {
  char kind = ' ';  // ' ' the same in both, '-' only in the old text, '+' only in the new
  std::string text;
};

struct DiffHunk {
  std::int64_t old_first = 0;  // from 1; for an empty range, the line before it
  std::int64_t old_count = 0;
  std::int64_t new_first = 0;
  std::int64_t new_count = 0;
  std::vector<DiffLine> lines;
};

class LineDiff {
 public:
  // How far the search for the next agreement looks on each side.
  static constexpr std::size_t kLookAhead = 64;
  // The most lines of one hunk given at once: a longer run of changes is given in hunks that
  // follow each other directly.
  static constexpr std::size_t kMostHunkLines = 1000;

  // `sink` gets each hunk, with up to `context` unchanged lines around its changes.
  explicit LineDiff(std::function<void(const DiffHunk&)> sink, int context = 3);

  // The next line of each text, and the end of each.
  void add_old(DiffText line);
  void add_new(DiffText line);
  void end_old();
  void end_new();
  // True while the diff needs more old lines before it can go on (the new text leads).
  bool wants_old() const;
  // After both ends: whether any line differs.
  bool any_change() const { return changed_; }

 private:
  struct Numbered {
    char kind;
    DiffText line;
    std::int64_t old_number, new_number;  // lines of each text up to and including this one
  };
  void advance();
  bool can_step() const;
  bool agree_at(std::size_t a, std::size_t b) const;
  void step(char kind);
  void take(Numbered step);
  void open_hunk(const Numbered& change);
  void give_hunk(std::size_t trailing_context, bool part = false);

  std::function<void(const DiffHunk&)> sink_;
  std::size_t reach_;
  std::deque<DiffText> old_, new_;
  bool old_ended_ = false, new_ended_ = false;
  std::int64_t old_taken_ = 0, new_taken_ = 0;
  bool changed_ = false;
  // The hunk being made: the equal lines before it (copies), and those after its last change.
  struct Kept {
    DiffText line;
    std::int64_t old_number, new_number;
  };
  std::deque<Kept> before_;
  std::deque<Kept> after_;
  bool in_hunk_ = false;
  DiffHunk hunk_;  // old_first and new_first hold the lines before it until it is given
  std::size_t hunk_bytes_ = 0;
};

// The hunks of two whole texts, each with up to `context` unchanged lines around its changes;
// none when the lines are equal.
std::vector<DiffHunk> line_diff(const std::vector<std::string>& old_lines,
                                const std::vector<std::string>& new_lines, int context = 3);

// "@@ -old_first,old_count +new_first,new_count @@" (a count of 1 is left out, as diff -u does).
std::string hunk_header(const DiffHunk& hunk);
