// Line diff: matching in order with a bounded look-ahead after each difference, then hunks.
#include "reporter/line_diff.h"

#include <algorithm>
#include <cstddef>

namespace {

// How far the search for the next agreement looks on each side.
constexpr std::size_t kLookAhead = 64;

struct Step {
  char kind;          // ' ', '-', '+'
  std::size_t index;  // into the old lines for ' ' and '-', the new lines for '+'
  std::size_t other;  // the new line of a ' ' step
};

bool is_blank(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// Whether the texts agree again at old line a and new line b: the lines are equal, and a blank
// line must be followed by agreement too (or the end), so that blank lines do not pair at random.
bool agree_at(const std::vector<std::string>& old_lines, const std::vector<std::string>& new_lines,
              std::size_t a, std::size_t b) {
  if (a >= old_lines.size() || b >= new_lines.size() || old_lines[a] != new_lines[b]) return false;
  if (!is_blank(old_lines[a])) return true;
  if (a + 1 == old_lines.size() || b + 1 == new_lines.size())
    return a + 1 == old_lines.size() && b + 1 == new_lines.size();
  return old_lines[a + 1] == new_lines[b + 1];
}

std::vector<Step> edit_steps(const std::vector<std::string>& old_lines,
                             const std::vector<std::string>& new_lines) {
  std::vector<Step> steps;
  std::size_t i = 0, j = 0;
  const std::size_t n = old_lines.size(), m = new_lines.size();
  while (i < n || j < m) {
    if (i < n && j < m && old_lines[i] == new_lines[j]) {
      steps.push_back({' ', i++, j++});
      continue;
    }
    // The nearest agreement: the fewest lines skipped on both sides together.
    std::size_t skip_old = n - i, skip_new = m - j;
    bool found = false;
    for (std::size_t total = 1; !found && total <= 2 * kLookAhead; ++total) {
      for (std::size_t a = 0; a <= total && a <= kLookAhead; ++a) {
        const std::size_t b = total - a;
        if (b > kLookAhead) continue;
        if (agree_at(old_lines, new_lines, i + a, j + b)) {
          skip_old = a;
          skip_new = b;
          found = true;
          break;
        }
      }
    }
    // No agreement near: the two lines at hand differ, and matching goes on after them.
    if (!found && i < n && j < m) skip_old = skip_new = 1;
    for (std::size_t k = 0; k < skip_old; ++k) steps.push_back({'-', i++, 0});
    for (std::size_t k = 0; k < skip_new; ++k) steps.push_back({'+', j++, 0});
  }
  return steps;
}

}  // namespace

std::vector<DiffHunk> line_diff(const std::vector<std::string>& old_lines,
                                const std::vector<std::string>& new_lines, int context) {
  const std::vector<Step> steps = edit_steps(old_lines, new_lines);
  const std::size_t reach = static_cast<std::size_t>(std::max(context, 0));
  std::vector<DiffHunk> hunks;
  std::size_t s = 0;
  while (s < steps.size()) {
    if (steps[s].kind == ' ') {
      ++s;
      continue;
    }
    // A hunk: `reach` equal steps before the first change, and it goes on while the next change
    // is at most 2 * reach equal steps away.
    const std::size_t first = s >= reach ? s - reach : 0;
    std::size_t last = s;  // one past the last change
    std::size_t k = s;
    while (k < steps.size()) {
      if (steps[k].kind != ' ') {
        last = ++k;
        continue;
      }
      std::size_t run = k;
      while (run < steps.size() && steps[run].kind == ' ') ++run;
      if (run == steps.size() || run - k > 2 * reach) break;
      k = run;
    }
    const std::size_t end = std::min(steps.size(), last + reach);
    DiffHunk hunk;
    std::size_t old_line = 0, new_line = 0;  // lines before the hunk, on each side
    for (std::size_t t = 0; t < first; ++t) {
      if (steps[t].kind != '+') ++old_line;
      if (steps[t].kind != '-') ++new_line;
    }
    for (std::size_t t = first; t < end; ++t) {
      const Step& step = steps[t];
      if (step.kind == '+') {
        hunk.lines.push_back({'+', new_lines[step.index]});
        ++hunk.new_count;
      } else {
        hunk.lines.push_back({step.kind, old_lines[step.index]});
        ++hunk.old_count;
        if (step.kind == ' ') ++hunk.new_count;
      }
    }
    hunk.old_first = static_cast<std::int64_t>(old_line) + (hunk.old_count > 0 ? 1 : 0);
    hunk.new_first = static_cast<std::int64_t>(new_line) + (hunk.new_count > 0 ? 1 : 0);
    hunks.push_back(std::move(hunk));
    s = end;
  }
  return hunks;
}

std::string hunk_header(const DiffHunk& hunk) {
  auto range = [](std::int64_t first, std::int64_t count) {
    std::string text = std::to_string(first);
    if (count != 1) text += "," + std::to_string(count);
    return text;
  };
  return "@@ -" + range(hunk.old_first, hunk.old_count) + " +" +
         range(hunk.new_first, hunk.new_count) + " @@";
}
