// The screen model: bytes as cells, wrapping, scrolling inside the window only, clearing, colours
// and the cursor.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills rows 1 to 25 with "row N" in colour 7.
void number_rows(Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    // Each row is addressed directly, with no line end, so filling row 25 scrolls nothing and
    // scrolls() stays 0.
    screen.move_to(row, 1);
    screen.put("row " + std::to_string(row));
  }
}

TEST(ScreenTest, StartsBlankWithCursorHomeAndWholeScreenWindow) {
  Screen screen;
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.window_top(), 1);
  EXPECT_EQ(screen.window_bottom(), 25);
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.row_text(1), "");
}

TEST(ScreenTest, PutKeepsEveryByteAsACellInTheCurrentColours) {
  Screen screen;
  screen.set_colour(14);
  screen.set_background(1);
  // The explicit length of 6 keeps the zero byte and the one after it; without it the string would
  // end at the zero.
  screen.put(std::string("A\x07\x0d\x0a\x00\xcd", 6));
  EXPECT_EQ(screen.cursor_column(), 7);
  EXPECT_EQ(screen.cursor_row(), 1);
  const std::uint8_t bytes[] = {'A', 7, 13, 10, 0, 205};
  for (int column = 1; column <= 6; ++column) {
    EXPECT_EQ(screen.cell(1, column), (Cell{bytes[column - 1], 14, 1})) << column;
  }
  // The next cell still has the colours it was cleared in: setting a colour repaints nothing.
  EXPECT_EQ(screen.cell(1, 7), (Cell{' ', 7, 0}));
}

TEST(ScreenTest, BlinkingForegroundIsKept) {
  Screen screen;
  // 31 is bright white, 15, plus 16 for blinking, the largest value the colour mask keeps.
  screen.set_colour(31);
  screen.put("N");
  EXPECT_EQ(screen.cell(1, 1).foreground, 31);
  EXPECT_EQ(screen.foreground(), 31);
}

TEST(ScreenTest, ByteAfterColumn80GoesOnAtColumn1OfTheNextRow) {
  Screen screen;
  screen.move_to(3, 79);
  screen.put("ab");
  EXPECT_EQ(screen.cell(3, 79).byte, 'a');
  EXPECT_EQ(screen.cell(3, 80).byte, 'b');
  // The wrap is only pending here, so the cursor still reports column 80 of row 3.
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 80);
  screen.put("c");
  EXPECT_EQ(screen.row_text(4), "c");
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST(ScreenTest, LineOf80BytesAndItsLineEndMakeOneRow) {
  Screen screen;
  screen.put(std::string(80, 'x'));
  screen.new_line();
  // The line end uses up the pending wrap: row 2, where wrapping and then ending the line would
  // give row 3.
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  screen.move_to(25, 1);
  screen.put(std::string(80, 'y'));  // the last cell of the screen: nothing scrolls yet
  EXPECT_EQ(screen.scrolls(), 0u);
  EXPECT_EQ(screen.row_text(1), std::string(80, 'x'));
  // This byte carries out the pending wrap at row 25, so the whole screen scrolls before "z" is
  // stored: the y row moves to 24 and the x row is lost.
  screen.put("z");
  EXPECT_EQ(screen.scrolls(), 1u);
  EXPECT_EQ(screen.row_text(24), std::string(80, 'y'));
  EXPECT_EQ(screen.row_text(25), "z");
}

TEST(ScreenTest, MoveAfterColumn80CancelsTheWrap) {
  Screen screen;
  screen.move_to(5, 80);
  screen.put("a");
  // Were the wrap still pending after this move, "b" would go to row 6 instead of row 5.
  screen.move_to(5, 1);
  screen.put("b");
  EXPECT_EQ(screen.row_text(5), "b" + std::string(78, ' ') + "a");
  EXPECT_EQ(screen.row_text(6), "");
}

TEST(ScreenTest, SeventyNineByteRuleLeavesTheCursorOnItsRow) {
  Screen screen;
  screen.move_to(13, 1);
  // The bytes fill columns 1 to 79 and leave column 80 free, so no wrap is pending and a further
  // byte would still go on row 13.
  screen.put(std::string(79, '\xcd'));
  EXPECT_EQ(screen.cursor_row(), 13);
  EXPECT_EQ(screen.cursor_column(), 80);
}

TEST(ScreenTest, WrapAtTheWindowsLastRowScrollsTheWindow) {
  Screen screen;
  screen.set_window(14, 22);
  screen.move_to(22, 78);
  // "xyz" fills columns 78 to 80 of row 22; "!" then wraps there, which moves "xyz" up to row 21
  // and puts "!" at column 1 of the blank row.
  screen.put("xyz!");
  EXPECT_EQ(screen.row_text(21), std::string(77, ' ') + "xyz");
  EXPECT_EQ(screen.row_text(22), "!");
  EXPECT_EQ(screen.cursor_row(), 22);
  EXPECT_EQ(screen.cursor_column(), 2);
  EXPECT_EQ(screen.scrolls(), 1u);
}

TEST(ScreenTest, NewLineScrollsOnlyTheWindowRows) {
  Screen screen;
  number_rows(screen);
  screen.set_window(14, 22);
  EXPECT_EQ(screen.cursor_row(), 14);
  // Set before the line end, because the row scrolled in is filled with the colours current at
  // that moment.
  screen.set_background(4);
  screen.move_to(22, 5);
  screen.new_line();
  EXPECT_EQ(screen.cursor_row(), 22);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.row_text(13), "row 13");
  // The window's old first row is dropped, not pushed up into row 13.
  EXPECT_EQ(screen.row_text(14), "row 15");
  EXPECT_EQ(screen.row_text(21), "row 22");
  EXPECT_EQ(screen.row_text(22), "");
  EXPECT_EQ(screen.cell(22, 1).background, 4);  // the new row takes the current background
  EXPECT_EQ(screen.row_text(23), "row 23");
  EXPECT_EQ(screen.scrolls(), 1u);
}

TEST(ScreenTest, NewLineAboveTheLastWindowRowOnlyMovesDown) {
  Screen screen;
  number_rows(screen);
  screen.set_window(14, 22);
  screen.move_to(20, 9);
  screen.new_line();
  EXPECT_EQ(screen.cursor_row(), 21);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.row_text(14), "row 14");
  EXPECT_EQ(screen.scrolls(), 0u);
}

TEST(ScreenTest, NewLineBelowTheWindowMovesDownAndStopsAtRow25) {
  Screen screen;
  number_rows(screen);
  screen.set_window(14, 22);
  screen.move_to(24, 1);
  // The first line end moves from row 24 to 25; the second finds no row below and stays. Row 25 is
  // not the window's last row, 22, so neither scrolls.
  screen.new_line();
  EXPECT_EQ(screen.cursor_row(), 25);
  screen.new_line();
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.scrolls(), 0u);
  EXPECT_EQ(screen.row_text(14), "row 14");
  EXPECT_EQ(screen.row_text(25), "row 25");
}

TEST(ScreenTest, NewLineAtRow25OfTheWholeScreenScrollsEverything) {
  Screen screen;
  number_rows(screen);
  screen.move_to(25, 1);
  screen.new_line();
  // The default window spans rows 1 to 25, so the text of row 1 is the one that is lost.
  EXPECT_EQ(screen.row_text(1), "row 2");
  EXPECT_EQ(screen.row_text(24), "row 25");
  EXPECT_EQ(screen.row_text(25), "");
  EXPECT_EQ(screen.cursor_row(), 25);
}

TEST(ScreenTest, ClearWindowBlanksOnlyItsRows) {
  Screen screen;
  number_rows(screen);
  screen.set_window(14, 22);
  // The cursor starts in the middle of the window to show that clearing begins at the window's
  // first row, not at the cursor.
  screen.move_to(18, 7);
  screen.set_colour(3);
  screen.set_background(2);
  screen.clear_window();
  EXPECT_EQ(screen.cursor_row(), 14);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.row_text(13), "row 13");
  for (int row = 14; row <= 22; ++row) EXPECT_EQ(screen.row_text(row), "") << row;
  // row_text() compares bytes only, so the window's last cell is checked for the new colours as
  // well.
  EXPECT_EQ(screen.cell(22, 80), (Cell{' ', 3, 2}));
  EXPECT_EQ(screen.row_text(23), "row 23");
}

TEST(ScreenTest, ClearScreenBlanksAllAndHomesTheCursor) {
  Screen screen;
  number_rows(screen);
  // A smaller window is in force to show that clear_screen() ignores it: rows outside it are
  // blanked too, and the cursor goes to row 1, not 14.
  screen.set_window(14, 22);
  screen.move_to(20, 20);
  screen.clear_screen();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.row_text(row), "") << row;
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenTest, MoveToClampsToTheScreen) {
  struct Case {
    int row, column, want_row, want_column;
  };
  const Case cases[] = {
      {0, 0, 1, 1}, {-5, 40, 1, 40}, {26, 81, 25, 80}, {12, 70, 12, 70}, {25, 200, 25, 80},
  };
  for (const Case& c : cases) {
    // A new screen for each case, so no cursor position carries over from the one before.
    Screen screen;
    screen.move_to(c.row, c.column);
    EXPECT_EQ(screen.cursor_row(), c.want_row) << c.row << "," << c.column;
    EXPECT_EQ(screen.cursor_column(), c.want_column) << c.row << "," << c.column;
  }
}

TEST(ScreenTest, RowTextDropsTrailingBlanksOnly) {
  Screen screen;
  // The six blanks after the word are really put, yet they read the same as cells never written;
  // the two leading ones stay.
  screen.put("  DONE      ");
  EXPECT_EQ(screen.row_text(1), "  DONE");
}

}  // namespace
