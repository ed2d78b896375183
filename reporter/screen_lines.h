// The screen conventions of pixtal's phases: centred banner lines, the status column (70) with
// its "DONE" and running counts, and the bell.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

constexpr int kStatusColumn = 70;

// Prints the text centred on 80 columns (half rounded to even) and ends the line.
void centre_line(Console& console, std::string_view text);
// Blanks up to column 70, or when already past it, the line end and column 70 of the next line.
void move_to_status_column(Console& console);
// Back to column 70 of the current row and the count with one leading blank (a minus sign when
// negative) and one trailing blank, the line left open.
void show_count(Console& console, std::int64_t count);

// A running count of the status column that moves for every line read: shown as show_count does
// once in so many steps and when it ends, a fault's included (a transcript shows only the last
// value, a terminal draws at a bounded rate), so that the screen shows where it stopped.
class RunningCount {
 public:
  explicit RunningCount(Console& console) : console_(console) {}
  ~RunningCount();
  RunningCount(const RunningCount&) = delete;
  RunningCount& operator=(const RunningCount&) = delete;

  void set(std::int64_t count) {
    count_ = count;
    if (++steps_ % kStepsShown == 0) show();
  }

 private:
  static constexpr std::int64_t kStepsShown = 64;
  void show();
  Console& console_;
  std::int64_t count_ = 0;
  std::int64_t shown_ = -1;
  std::int64_t steps_ = 0;
};
// Back to column 70 of the current row, then the text and the line end.
void show_done(Console& console, std::string_view done_text = "DONE");
