// The differences between two versions of a text, line by line, in hunks of a unified diff
// ("@@ -5,7 +5,8 @@", then context, removed and added lines). Built for files that change in
// places (a line replaced, a line added): the lines are matched in order, and after a difference
// the nearest place where both agree again is taken, so the diff is always a true one (applying it
// gives the new text) and is small where changes are far apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The hunks, each with up to `context` unchanged lines around its changes; none when the lines
// are equal.
std::vector<DiffHunk> line_diff(const std::vector<std::string>& old_lines,
                                const std::vector<std::string>& new_lines, int context = 3);

// "@@ -old_first,old_count +new_first,new_count @@" (a count of 1 is left out, as diff -u does).
std::string hunk_header(const DiffHunk& hunk);
