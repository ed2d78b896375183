// pixtal's report page for a board without a valid picture, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::crlf_lines;
using testing_support::dir_entry;
using testing_support::RunResult;
using testing_support::ScratchDir;

// Runs pixtal on a board whose one picture is too small to count, then compares both pages it
// writes, PIXTAL in plain text and PIXTALG with colour codes. The expected creation time is a
// constant, so the run has to work with a fixed clock.
TEST(EmptyReport, SaysForOnce) {
  ScratchDir board;
  // A picture of 511 bytes is not loaded: the folder holds no valid GIF.
  testing_support::write_picture(board, {"PICS/TINY.GIF", 640, 480, 256, 511, 1990, 5, 26});
  board.write("DIR1", crlf_lines({dir_entry("TINY.GIF", 511, "05-26-90", "Tiny")}));
  testing_support::write_configuration(board, 1, {"PICS"}, {"DIR1"}, "PCB");
  RunResult r = testing_support::run_pixtal(board);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // One blank and 78 single bytes of value C4, the horizontal line of the IBM character set; it is
  // not UTF-8.
  const std::string rule = " " + std::string(78, '\xC4');
  const std::string page_line = "            NO GIF FILES ARE CURRENTLY AVAILABLE FOR THIS REPORT";
  // The heading lines are centred in 80 columns, rounded down: TITLE has 5 characters, (80 - 5) /
  // 2 gives 37 blanks.
  EXPECT_EQ(board.read("PIXTAL"), crlf_lines({
                                      std::string(37, ' ') + "TITLE",
                                      "",
                                      std::string(38, ' ') + "Sub",
                                      "",
                                      std::string(25, ' ') + "Created 06-01-1990 at 06:00:00",
                                      rule,
                                      "",
                                      page_line,
                                      "",
                                      rule,
                                  }));
  // Each code stands before the indent, and empty lines carry none.
  EXPECT_EQ(board.read("PIXTALG"),
            crlf_lines({
                "@X0B" + std::string(37, ' ') + "TITLE",
                "",
                "@X0C" + std::string(38, ' ') + "Sub",
                "",
                "@X09" + std::string(25, ' ') + "Created 06-01-1990 at 06:00:00",
                "@X0F" + rule,
                "",
                "@X0A" + page_line,
                "",
                "@X0F" + rule,
            }));
}

}  // namespace
