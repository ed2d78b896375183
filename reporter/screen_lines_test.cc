// Centred lines, the status column and running counts on the screen model.
#include "reporter/screen_lines.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "console/terminal_output.h"
#include "console/terminfo.h"
#include "tests/support/terminal_emulator.h"

namespace {

// Drives the screen helpers on a fresh Console per case and reads the result back from the screen
// model, or, for the last test, from the bytes sent to a terminal. Columns count from 1 and string
// positions from 0, so substr(69) is the text from the status column, 70, onwards.
int leading_blanks(const std::string& row) {
  return static_cast<int>(row.find_first_not_of(' '));
}

TEST(CentreLine, HalvesGoToTheEvenNeighbour) {
  struct Case {
    // Length 39 leaves 41 columns, and 20.5 goes down to 20; length 41 leaves 39, and 19.5 goes up
    // to 20. Length 80 leaves no room and gets no blanks.
    std::size_t length;
    int blanks;
  } cases[] = {{40, 20}, {39, 20}, {41, 20}, {11, 34}, {13, 34}, {80, 0}, {1, 40}};
  for (const auto& c : cases) {
    Console console;
    centre_line(console, std::string(c.length, 'x'));
    EXPECT_EQ(leading_blanks(console.screen().row_text(1)), c.blanks) << c.length;
    // Holds for the 80-character line too: a full row and its line end together move the cursor
    // down one row, not two.
    EXPECT_EQ(console.row(), 2);
    EXPECT_EQ(console.column(), 1);
  }
}

TEST(StatusColumn, DoneAtColumn70) {
  Console console;
  console.print("Attempting to access PIXTAL.CFG:");
  // The 32-character prompt leaves the cursor at column 33, so 37 blanks are added.
  move_to_status_column(console);
  EXPECT_EQ(console.column(), 70);
  console.print_line("DONE");
  EXPECT_EQ(console.screen().row_text(1).substr(69), "DONE");
}

TEST(StatusColumn, PastColumn70GoesToTheNextLine) {
  Console console;
  console.print(std::string(75, 'L'));
  // The cursor stands at column 76, past the status column, so the line is ended and 69 blanks go
  // on the next one.
  move_to_status_column(console);
  EXPECT_EQ(console.row(), 2);
  EXPECT_EQ(console.column(), 70);
}

TEST(StatusColumn, AtColumn70Exactly) {
  Console console;
  console.print(std::string(69, 'L'));
  // The cursor is already at 70, so neither a line end nor blanks are printed.
  move_to_status_column(console);
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.column(), 70);
}

TEST(RunningCount, RewrittenInPlaceAndWipedByDone) {
  Console console;
  console.print("     Processing Line:");
  move_to_status_column(console);
  // The steps run 1, 1112, 2223 and so on; 12222 is the last value within the limit.
  for (int i = 1; i <= 12345; i += 1111) show_count(console, i);
  EXPECT_EQ(console.screen().row_text(1).substr(69), " 12222");
  // The count takes columns 70 to 76: a blank, five digits and the trailing blank.
  EXPECT_EQ(console.screen().cell(1, 76).byte, ' ');
  // The padding matters: a bare DONE covers columns 70 to 73 and would leave the digits at 74 and
  // 75.
  show_done(console, "DONE      ");
  EXPECT_EQ(console.screen().row_text(1), "     Processing Line:" + std::string(48, ' ') + "DONE");
  EXPECT_EQ(console.row(), 2);
}

// A count that moves for every line is shown once in so many steps, and always at its end, also
// when a fault ends it: the screen shows where it stopped.
TEST(RunningCount, ShownAtItsEndAndWhereAFaultStoppedIt) {
  Console console;
  console.print("     Processing Line:");
  move_to_status_column(console);
  {
    RunningCount count(console);
    for (int i = 1; i <= 70; ++i) count.set(i);
    // Only the 64th call has drawn; 65 to 70 wait for the next multiple of 64 or the destructor.
    EXPECT_EQ(console.screen().row_text(1).substr(69), " 64");
    for (int i = 71; i <= 100; ++i) count.set(i);
  }
  EXPECT_EQ(console.screen().row_text(1).substr(69), " 100");
  Console stopped;
  move_to_status_column(stopped);
  try {
    // Declared inside the try block so that unwinding destroys it, which draws the 5 that a single
    // step had not shown.
    RunningCount count(stopped);
    count.set(5);
    throw std::runtime_error("a fault");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(stopped.screen().row_text(1).substr(69), " 5");
}

TEST(RunningCount, NegativeTakesTheBlank) {
  Console console;
  show_count(console, -5);
  EXPECT_EQ(console.screen().row_text(1).substr(69), "-5");
}

// On a terminal a running count is drawn at a bounded rate; its last value still shows before DONE
// takes its place.
TEST(RunningCount, LastValueDrawnBeforeDone) {
  std::string out;
  auto console =
      Console::with_output(make_terminal_output(&out, Terminfo::load("linux"), TerminalOptions{}));
  console->print("Indexing all GIF files:");
  move_to_status_column(*console);
  for (int count = 1; count <= 30000; ++count) show_count(*console, count);
  // Marks where the output of show_done begins, so that the search skips everything sent earlier.
  std::size_t done = out.size();
  show_done(*console, "DONE      ");
  std::size_t done_drawn = out.find("DONE", done);
  ASSERT_NE(done_drawn, std::string::npos);
  testing_support::TerminalEmulator terminal(25, 80);
  // Replays only the bytes before DONE, giving the screen as it was at that moment.
  terminal.feed(out.substr(0, done_drawn));
  EXPECT_EQ(terminal.row_text(1).substr(69), " 30000") << "the last count, just before DONE";
  // The limit is 120,000 bytes; the counts from 10000 up, at seven characters each, would alone
  // exceed it if all were written in full.
  EXPECT_LT(out.size(), 30000u * 4) << "not every count drawn";
}

}  // namespace
