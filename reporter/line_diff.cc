// Line diff: matching in order with a bounded look-ahead after each difference, the hunks made
// and given as the lines come.
#include "reporter/line_diff.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// The bytes of one hunk past which it is given in parts (with kMostHunkLines).
constexpr std::size_t kMostHunkBytes = 1 << 20;

bool is_blank(const DiffText& line) {
  return line.digest == 0 && line.text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

LineDiff::LineDiff(std::function<void(const DiffHunk&)> sink, int context)
    : sink_(std::move(sink)), reach_(static_cast<std::size_t>(std::max(context, 0))) {}

void LineDiff::add_old(DiffText line) {
  old_.push_back(std::move(line));
  advance();
}

void LineDiff::add_new(DiffText line) {
  new_.push_back(std::move(line));
  advance();
}

void LineDiff::end_old() {
  old_ended_ = true;
  advance();
}

void LineDiff::end_new() {
  new_ended_ = true;
  advance();
}

bool LineDiff::wants_old() const {
  return !old_ended_ && old_.size() < kLookAhead + 2 && (new_ended_ || !new_.empty());
}

// A step needs the look-ahead on both sides (and the line after it, for a blank line), or the
// end of the text.
bool LineDiff::can_step() const {
  const std::size_t window = kLookAhead + 2;
  return (old_ended_ || old_.size() >= window) && (new_ended_ || new_.size() >= window) &&
         (!old_.empty() || !new_.empty());
}

// Whether the texts agree again at old line a and new line b (counted from the first line not
// yet taken): the lines are equal, and a blank line must be followed by agreement too (or the
// end), so that blank lines do not pair at random.
bool LineDiff::agree_at(std::size_t a, std::size_t b) const {
  if (a >= old_.size() || b >= new_.size() || !(old_[a] == new_[b])) return false;
  if (!is_blank(old_[a])) return true;
  const bool old_last = old_ended_ && a + 1 == old_.size();
  const bool new_last = new_ended_ && b + 1 == new_.size();
  if (old_last || new_last) return old_last && new_last;
  return old_[a + 1] == new_[b + 1];
}

void LineDiff::advance() {
  while (can_step()) {
    if (!old_.empty() && !new_.empty() && old_.front() == new_.front()) {
      step(' ');
      continue;
    }
    // The nearest agreement: the fewest lines skipped on both sides together.
    std::size_t skip_old = 0, skip_new = 0;
    bool found = false;
    for (std::size_t total = 1; !found && total <= 2 * kLookAhead; ++total) {
      for (std::size_t a = 0; a <= total && a <= kLookAhead; ++a) {
        const std::size_t b = total - a;
        if (b > kLookAhead || !agree_at(a, b)) continue;
        skip_old = a;
        skip_new = b;
        found = true;
        break;
      }
    }
    // No agreement near: the two lines at hand differ, and matching goes on after them; at the
    // end of one text, the other's lines are left over.
    if (!found) {
      skip_old = old_.empty() ? 0 : 1;
      skip_new = new_.empty() ? 0 : 1;
    }
    for (std::size_t k = 0; k < skip_old; ++k) step('-');
    for (std::size_t k = 0; k < skip_new; ++k) step('+');
  }
  if (old_ended_ && new_ended_ && old_.empty() && new_.empty() && in_hunk_)
    give_hunk(std::min(after_.size(), reach_));
}

void LineDiff::step(char kind) {
  if (kind != '+') ++old_taken_;
  if (kind != '-') ++new_taken_;
  DiffText line = std::move(kind == '+' ? new_.front() : old_.front());
  if (kind != '+') old_.pop_front();
  if (kind != '-') new_.pop_front();
  take({kind, std::move(line), old_taken_, new_taken_});
}

void LineDiff::take(Numbered step) {
  if (step.kind == ' ') {
    std::deque<Kept>& kept = in_hunk_ ? after_ : before_;
    kept.push_back({std::move(step.line), step.old_number, step.new_number});
    if (!in_hunk_ && before_.size() > reach_) before_.pop_front();
    // Far enough from the last change: the hunk ends.
    if (in_hunk_ && after_.size() > 2 * reach_) give_hunk(reach_);
    return;
  }
  changed_ = true;
  if (!in_hunk_) {
    open_hunk(step);
  } else {
    for (Kept& kept : after_) {
      hunk_.lines.push_back({' ', std::move(kept.line.text)});
      ++hunk_.old_count;
      ++hunk_.new_count;
    }
    after_.clear();
  }
  hunk_bytes_ += step.line.text.size();
  hunk_.lines.push_back({step.kind, std::move(step.line.text)});
  if (step.kind == '-') {
    ++hunk_.old_count;
  } else {
    ++hunk_.new_count;
  }
  if (hunk_.lines.size() >= kMostHunkLines || hunk_bytes_ >= kMostHunkBytes) give_hunk(0, true);
}

void LineDiff::open_hunk(const Numbered& change) {
  hunk_ = DiffHunk();
  hunk_bytes_ = 0;
  in_hunk_ = true;
  if (!before_.empty()) {
    hunk_.old_first = before_.front().old_number - 1;
    hunk_.new_first = before_.front().new_number - 1;
  } else {
    hunk_.old_first = change.old_number - (change.kind == '-' ? 1 : 0);
    hunk_.new_first = change.new_number - (change.kind == '+' ? 1 : 0);
  }
  for (Kept& kept : before_) {
    hunk_bytes_ += kept.line.text.size();
    hunk_.lines.push_back({' ', std::move(kept.line.text)});
    ++hunk_.old_count;
    ++hunk_.new_count;
  }
  before_.clear();
}

// Gives the hunk with the first `trailing_context` equal lines after its last change; the last
// of those after them stay as the context before the next hunk. Away from the text's two ends a
// hunk has as many equal lines after its changes as before them: patch takes a hunk with fewer
// at one side as standing at that end of the file. So a part of a long run of changes (given at
// `part`) gives up its lines before, and a hunk that opened with fewer than the
// usual lines before (after such a part) ends with as few.
void LineDiff::give_hunk(std::size_t trailing_context, bool part) {
  std::size_t leading = 0;
  while (leading < hunk_.lines.size() && hunk_.lines[leading].kind == ' ') ++leading;
  const bool at_start = hunk_.old_first == 0 && hunk_.new_first == 0;
  if (part) {
    hunk_.lines.erase(hunk_.lines.begin(),
                      hunk_.lines.begin() + static_cast<std::ptrdiff_t>(leading));
    const auto dropped = static_cast<std::int64_t>(leading);
    hunk_.old_first += dropped;
    hunk_.new_first += dropped;
    hunk_.old_count -= dropped;
    hunk_.new_count -= dropped;
  } else if (!at_start && leading < trailing_context) {
    trailing_context = leading;
  }
  for (std::size_t k = 0; k < trailing_context; ++k) {
    hunk_.lines.push_back({' ', std::move(after_[k].line.text)});
    ++hunk_.old_count;
    ++hunk_.new_count;
  }
  // Until now old_first and new_first held the lines before the hunk.
  if (hunk_.old_count > 0) ++hunk_.old_first;
  if (hunk_.new_count > 0) ++hunk_.new_first;
  sink_(hunk_);
  before_.clear();
  const std::size_t rest = after_.size() - trailing_context;
  for (std::size_t k = after_.size() - std::min(rest, reach_); k < after_.size(); ++k)
    before_.push_back(std::move(after_[k]));
  after_.clear();
  hunk_ = DiffHunk();
  in_hunk_ = false;
}

std::vector<DiffHunk> line_diff(const std::vector<std::string>& old_lines,
                                const std::vector<std::string>& new_lines, int context) {
  std::vector<DiffHunk> hunks;
  LineDiff diff([&](const DiffHunk& hunk) { hunks.push_back(hunk); }, context);
  for (const std::string& line : old_lines) diff.add_old({line});
  diff.end_old();
  for (const std::string& line : new_lines) diff.add_new({line});
  diff.end_new();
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
