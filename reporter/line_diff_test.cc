// Line diffs: the hunks of known cases, and for texts changed at random, the hunks applied to the
// old text always give the new one.
#include "reporter/line_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The hunks as diff -u prints them, one string per line.
Lines printed(const std::vector<DiffHunk>& hunks) {
  Lines out;
  for (const DiffHunk& hunk : hunks) {
    out.push_back(hunk_header(hunk));
    for (const DiffLine& line : hunk.lines) out.push_back(std::string(1, line.kind) + line.text);
  }
  return out;
}

// Applies the hunks to the old lines, checking every context and removed line against them.
Lines apply_hunks(const Lines& old_lines, const std::vector<DiffHunk>& hunks) {
  Lines result;
  std::size_t next = 0;  // the next old line, from 0
  for (const DiffHunk& hunk : hunks) {
    const std::size_t start =
        static_cast<std::size_t>(hunk.old_count > 0 ? hunk.old_first - 1 : hunk.old_first);
    EXPECT_GE(start, next);
    while (next < start) result.push_back(old_lines.at(next++));
    for (const DiffLine& line : hunk.lines) {
      if (line.kind == '+') {
        result.push_back(line.text);
        continue;
      }
      EXPECT_EQ(old_lines.at(next), line.text);
      if (line.kind == ' ') result.push_back(line.text);
      ++next;
    }
  }
  while (next < old_lines.size()) result.push_back(old_lines.at(next++));
  return result;
}

TEST(LineDiff, KnownCasesGiveTheHunksDiffWouldPrint) {
  struct Case {
    const char* what;
    Lines old_lines, new_lines;
    Lines hunks;
  };
  const Case cases[] = {
      {"equal", {"a", "b"}, {"a", "b"}, {}},
      {"both empty", {}, {}, {}},
      {"from nothing", {}, {"a", "b"}, {"@@ -0,0 +1,2 @@", "+a", "+b"}},
      {"to nothing", {"a"}, {}, {"@@ -1 +0,0 @@", "-a"}},
      {"one line changed",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
       {"1", "2", "3", "4", "five", "6", "7", "8", "9"},
       {"@@ -2,7 +2,7 @@", " 2", " 3", " 4", "-5", "+five", " 6", " 7", " 8"}},
      {"a tag line added after an entry",
       {"E", "  | more", "N"},
       {"E [1x1x2]", "  | more", "  |  [1x1x2]", "N"},
       {"@@ -1,3 +1,4 @@", "-E", "+E [1x1x2]", "   | more", "+  |  [1x1x2]", " N"}},
      {"changes far apart make two hunks",
       {"a", "1", "2", "3", "4", "5", "6", "7", "b"},
       {"A", "1", "2", "3", "4", "5", "6", "7", "B"},
       {"@@ -1,4 +1,4 @@", "-a", "+A", " 1", " 2", " 3", "@@ -6,4 +6,4 @@", " 5", " 6", " 7", "-b",
        "+B"}},
      {"changes six lines apart stay one hunk",
       {"a", "1", "2", "3", "4", "5", "6", "b"},
       {"A", "1", "2", "3", "4", "5", "6", "B"},
       {"@@ -1,8 +1,8 @@", "-a", "+A", " 1", " 2", " 3", " 4", " 5", " 6", "-b", "+B"}},
      {"a line removed at the end",
       {"a", "b", "c"},
       {"a", "b"},
       {"@@ -1,3 +1,2 @@", " a", " b", "-c"}},
  };
  for (const Case& c : cases) {
    const auto hunks = line_diff(c.old_lines, c.new_lines);
    EXPECT_EQ(printed(hunks), c.hunks) << c.what;
    EXPECT_EQ(apply_hunks(c.old_lines, hunks), c.new_lines) << c.what;
  }
}

TEST(LineDiff, HunksAppliedToTheOldTextGiveTheNewOne) {
  std::mt19937 random(19);
  const Lines words = {"", "", "NEBULA.GIF 1", "  | x", "COMET.GIF 2", "  | y", "[1x1x2]", "z"};
  for (int round = 0; round < 500; ++round) {
    Lines old_lines;
    const int size = static_cast<int>(random() % 60);
    for (int i = 0; i < size; ++i) old_lines.push_back(words[random() % words.size()]);
    Lines new_lines = old_lines;
    const int edits = static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = new_lines.empty() ? 0 : random() % (new_lines.size() + 1);
      switch (random() % 3) {
        case 0:
          new_lines.insert(new_lines.begin() + static_cast<std::ptrdiff_t>(at),
                           words[random() % words.size()] + " new");
          break;
        case 1:
          if (at < new_lines.size())
            new_lines.erase(new_lines.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        default:
          if (at < new_lines.size()) new_lines[at] += " [640x480x256]";
      }
    }
    const auto hunks = line_diff(old_lines, new_lines);
    ASSERT_EQ(apply_hunks(old_lines, hunks), new_lines) << "round " << round;
    EXPECT_EQ(hunks.empty(), old_lines == new_lines) << "round " << round;
  }
}

// A text of `size` lines of the board's kinds, and a copy with `edits` random edits.
std::pair<Lines, Lines> edited_text(std::mt19937& random, int size, int edits) {
  const Lines words = {"", "NEBULA.GIF 1", "  | x", "COMET.GIF 2", "  | y", "z"};
  Lines old_lines;
  for (int i = 0; i < size; ++i)
    old_lines.push_back(words[random() % words.size()] + " " + std::to_string(random() % 7));
  Lines new_lines = old_lines;
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = random() % (new_lines.size() + 1);
    if (random() % 2 == 0) {
      new_lines.insert(new_lines.begin() + static_cast<std::ptrdiff_t>(at), "added");
    } else if (at < new_lines.size()) {
      new_lines[at] += " [640x480x256]";
    }
  }
  return {old_lines, new_lines};
}

// The hunks of the new text's lines given one by one, the old ones read only as the diff asks.
std::vector<DiffHunk> streamed(const Lines& old_lines, const Lines& new_lines) {
  std::vector<DiffHunk> hunks;
  LineDiff diff([&](const DiffHunk& hunk) { hunks.push_back(hunk); });
  std::size_t next_old = 0;
  auto feed_old = [&] {
    while (diff.wants_old()) {
      if (next_old == old_lines.size()) {
        diff.end_old();
        break;
      }
      diff.add_old({old_lines[next_old++]});
    }
  };
  for (const std::string& line : new_lines) {
    diff.add_new({line});
    feed_old();
  }
  diff.end_new();
  while (next_old < old_lines.size()) diff.add_old({old_lines[next_old++]});
  diff.end_old();
  return hunks;
}

TEST(LineDiff, LongTextsGiveTrueHunksOfBoundedSize) {
  std::mt19937 random(1990);
  for (int round = 0; round < 40; ++round) {
    // Now and then every line changes, or every line of the middle: one run of changes far
    // longer than a hunk may hold.
    const bool all = round % 10 == 0, middle = round % 10 == 5;
    auto [old_lines, new_lines] = edited_text(random, 3000, all || middle ? 0 : 300);
    for (std::size_t i = middle ? 500 : 0; (all || middle) && i < (middle ? 2500 : 3000); ++i)
      new_lines[i] += " [1x1x2]";
    const auto hunks = line_diff(old_lines, new_lines);
    ASSERT_EQ(apply_hunks(old_lines, hunks), new_lines) << "round " << round;
    for (const DiffHunk& hunk : hunks) {
      EXPECT_LE(hunk.lines.size(), LineDiff::kMostHunkLines + 6) << "round " << round;
      // As patch reads a hunk: fewer equal lines on one side than the other anchors it at that
      // end of the file, so away from the ends the two sides are alike.
      std::size_t before = 0, after = 0;
      while (before < hunk.lines.size() && hunk.lines[before].kind == ' ') ++before;
      while (after < hunk.lines.size() && hunk.lines[hunk.lines.size() - 1 - after].kind == ' ')
        ++after;
      const bool at_start = hunk.old_first <= 1 && hunk.new_first <= 1 && before < 3;
      const bool at_end =
          hunk.old_first + hunk.old_count - 1 == static_cast<std::int64_t>(old_lines.size());
      if (!at_start && !at_end) {
        EXPECT_EQ(before, after) << "round " << round;
      }
    }
    // Read as a check reads them, the texts give the same hunks.
    EXPECT_EQ(printed(streamed(old_lines, new_lines)), printed(hunks)) << "round " << round;
  }
}

TEST(LineDiff, ALongLineIsComparedByItsDigest) {
  std::vector<DiffHunk> hunks;
  LineDiff diff([&](const DiffHunk& hunk) { hunks.push_back(hunk); });
  diff.add_old({"a"});
  diff.add_old({"xxxx... (a line of 70000 bytes)", 11});
  diff.end_old();
  diff.add_new({"a"});
  diff.add_new({"xxxx... (a line of 70000 bytes)", 13});
  diff.end_new();
  EXPECT_TRUE(diff.any_change());
  EXPECT_EQ(printed(hunks), (Lines{"@@ -1,2 +1,2 @@", " a", "-xxxx... (a line of 70000 bytes)",
                                   "+xxxx... (a line of 70000 bytes)"}));
}

}  // namespace
