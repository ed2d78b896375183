// pixtal's main line on the screen model: the start-up screen, the text window, the closing
// cautions and the state the clean-up leaves.
#include "reporter/run_sequence.h"

#include <gtest/gtest.h>

#include "tests/support/gif_files.h"
#include "tests/support/pixtal_board.h"

namespace {

using testing_support::gif_bytes;

// Runs the whole pixtal sequence on boards built by the fixture, then checks the screen model, the
// bell count, the exit status and the files left behind. The tests write their board with
// write_board before calling run, changing configuration lines first where they need an early end
// or other picture folders. Rows and columns count from 1, so text behind n blanks starts at
// column n + 1; expected rows carry leading blanks only, since row_text gives no trailing ones.
std::string centred(const std::string& text, int blanks) {
  return std::string(static_cast<std::size_t>(blanks), ' ') + text;
}

TEST_F(PixtalBoard, StartUpScreenAndFinalState) {
  auto config = standard_config();
  config[3] = "50";  // ends the run right after the configuration line
  write_board(config);
  // Status 1 is an error the program tests for, so the clean-up still runs and its final state can
  // be checked below.
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  const Screen& s = console.screen();
  EXPECT_EQ(s.row_text(1), "");
  // 38 characters leave 42 of the 80 columns, hence 21 blanks and a first letter at column 22.
  EXPECT_EQ(s.row_text(2), centred("Picture Size Reporter for PCBoard 14.X", 21));
  EXPECT_EQ(s.cell(2, 22).foreground, 14);
  // 11 characters leave 69 columns; half of that, 34.5, goes to the even 34, the same indent as
  // the 12-character date below.
  EXPECT_EQ(s.row_text(3), centred("Version 2.0", 34));
  EXPECT_EQ(s.row_text(4), centred("June 1, 1990", 34));
  EXPECT_EQ(s.cell(3, 35).foreground, 12);
  EXPECT_EQ(s.cell(4, 35).foreground, 12);
  EXPECT_EQ(s.row_text(5), "");
  EXPECT_NE(s.row_text(6), "");
  // The search gives an index from 0 while cell counts columns from 1, hence the + 1.
  EXPECT_EQ(s.cell(6, s.row_text(6).find_first_not_of(' ') + 1).foreground, 5);
  EXPECT_EQ(s.row_text(7), "");
  for (int row = 8; row <= 11; ++row) {
    // Must stop the test here: on an empty row the search below finds nothing and its result is no
    // usable column.
    ASSERT_NE(s.row_text(row), "") << row;
    EXPECT_EQ(s.cell(row, s.row_text(row).find_first_not_of(' ') + 1).foreground, 2) << row;
  }
  EXPECT_EQ(s.row_text(12), "");
  for (int row : {13, 23}) {
    EXPECT_EQ(s.row_text(row), std::string(79, static_cast<char>(205))) << row;
    EXPECT_EQ(s.cell(row, 1).foreground, 15);
    EXPECT_EQ(s.cell(row, 79).foreground, 15);
  }
  // The progress lines are in cyan inside the window.
  EXPECT_EQ(s.row_text(14), "Attempting to access PIXTAL.CFG:" + std::string(37, ' ') + "DONE");
  EXPECT_EQ(s.cell(14, 1).foreground, 3);
  EXPECT_EQ(s.cell(14, 70).foreground, 3);
  // The clean-up: whole screen as window, light cyan, cursor at row 24 column 1.
  EXPECT_EQ(s.window_top(), 1);
  EXPECT_EQ(s.window_bottom(), 25);
  EXPECT_EQ(s.foreground(), 11);
  EXPECT_EQ(s.background(), 0);
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.column(), 1);
}

TEST_F(PixtalBoard, ProgressScrollsOnlyInsideTheWindow) {
  auto config = standard_config();
  config.pop_back();
  for (int i = 1; i <= 12; ++i) config.push_back("EMPTY" + std::to_string(i));
  write_board(config);
  // The folders must exist, though empty: a missing one would end the run with
  // kMissingFolderStatus instead of 0.
  for (int i = 1; i <= 12; ++i) dir.make_dir("EMPTY" + std::to_string(i));
  EXPECT_EQ(run("PIXTAL.CFG"), 0);
  const Screen& s = console.screen();
  EXPECT_EQ(s.row_text(2), centred("Picture Size Reporter for PCBoard 14.X", 21));
  // The rules at rows 13 and 23 enclose the window, rows 14 to 22; both must survive the scrolling
  // between them.
  EXPECT_EQ(s.row_text(13), std::string(79, static_cast<char>(205)));
  EXPECT_EQ(s.row_text(23), std::string(79, static_cast<char>(205)));
  // The first progress line has scrolled away; row 14 holds later lines.
  EXPECT_NE(s.row_text(14).substr(0, 21), "Attempting to access ");
}

TEST_F(PixtalBoard, WorkFilesAndOldListsAreGoneAfterANormalRun) {
  write_board(standard_config());
  for (const char* name : {"PIXTAL.$$1", "PIXTAL.$$2", "PIXTAL.$$3", "PIXTAL.BAD", "PIXTAL.DUP"})
    dir.write(name, "left over from an earlier run");
  EXPECT_EQ(run("PIXTAL.CFG"), 0);
  for (const char* name : {"PIXTAL.$$1", "PIXTAL.$$2", "PIXTAL.$$3", "PIXTAL.BAD", "PIXTAL.DUP"})
    EXPECT_FALSE(dir.exists(name)) << name;
}

TEST_F(PixtalBoard, NoValidGifShowsTheBlinkingNoteAndStillReports) {
  write_board(standard_config());
  EXPECT_EQ(run("PIXTAL.CFG"), 0);
  int row = row_of("NOTE: No valid GIF files were found in any of the specified directories!");
  // Row 0 means the text was not found, and the colour check below needs a real row.
  ASSERT_NE(row, 0);
  EXPECT_EQ(console.screen().cell(row, 1).foreground, 31);
  EXPECT_GE(console.bells(), 1);
}

TEST_F(PixtalBoard, BothCautionsBadFilesFirstWithFourBeeps) {
  auto config = standard_config();
  config.push_back("PICS2");
  write_board(config);
  dir.write("PICS/ONE.GIF", gif_bytes(640, 480));
  dir.write("PICS/X.GIF", "this is not a picture");
  // The same name in a second folder makes a duplicate even though the two pictures differ in
  // size.
  dir.write("PICS2/ONE.GIF", gif_bytes(320, 200));
  EXPECT_EQ(run("PIXTAL.CFG"), 0);
  // The window holds nine rows: the last line of the first caution is still in it.
  int bad = row_of("          the file PIXTAL.BAD to see a listing of the files.");
  int dup = row_of("Caution:  Duplicate GIF files were found in the database.  Their names were");
  ASSERT_NE(bad, 0);
  ASSERT_NE(dup, 0);
  // Exactly one row separates the last line of the first caution from the first line of the
  // second.
  EXPECT_EQ(bad + 2, dup);
  // This line is indented by ten blanks, so its first letter is at column 11.
  EXPECT_EQ(console.screen().cell(bad, 11).foreground, 14);
  EXPECT_EQ(console.screen().cell(dup, 1).foreground, 14);
  EXPECT_EQ(console.bells(), 4);
}

}  // namespace
