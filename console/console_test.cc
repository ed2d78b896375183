// The console's two outputs: the plain transcript (exact bytes for the shapes of the programs'
// screens) and the terminal renderer (its escapes, and a replay of them that must give the model).
// Last, the renderer on a real terminal.
#include "console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/terminal_output.h"
#include "console/terminfo.h"
#include "console/transcript_output.h"
#include "process/fault.h"
#include "process/interrupt.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch.h"
#include "tests/support/terminal_emulator.h"

namespace {

// One cell short of the 80 columns, so printing it leaves the cursor on the same row and no wrap
// adds a line.
const std::string kRule(79, '\xcd');

// Prints `label`, then goes to the status column as the programs do.
void to_status_column(Console& console, std::string_view label) {
  console.print(label);
  // Columns count from 1. A label of 32 characters leaves the cursor at column 33, so 70 - 33 = 37
  // blanks bring it to column 70. Past column 70 the difference would be negative and, as a string
  // size, enormous, so such a label gets its status on the next row.
  if (console.column() > 70) {
    console.new_line();
    console.move_to(console.row(), 70);
  } else {
    console.print(std::string(70 - console.column(), ' '));
  }
}

// The reporter's run: banner, rule lines, progress lines in the window 14 to 22 (a running count
// among them), a fatal error, the clean-up.
void reporter_like_run(Console& console, int progress_lines) {
  console.clear_screen();
  console.new_line();
  console.set_colour(14);
  console.print_line("    Picture Size Reporter");
  console.set_colour(12);
  console.print_line("    Version 2.0");
  console.print_line("    June 1, 1990");
  console.new_line();
  console.set_colour(5);
  console.print_line("    by the author");
  console.new_line();
  console.set_colour(2);
  for (const char* line : {"    Board", "    Town", "    Speeds", "    Phone"}) {
    console.print_line(line);
  }
  console.set_colour(15);
  // The line end after "Phone" leaves the cursor on row 12, which stays empty between the list and
  // the rule on row 13.
  console.move_to(13, 1);
  console.print(kRule);
  // The lower rule is drawn before the window between the rules has any content. A transcript
  // still has to show it after that content, which is what makes this order of drawing a useful
  // test.
  console.move_to(23, 1);
  console.print(kRule);
  // Nine rows remain for the output. The two status lines take rows 14 and 15, so a run with 20
  // progress lines scrolls the window many times while both rules stay where they are.
  console.set_window(14, 22);
  console.clear_window();
  console.set_colour(3);
  to_status_column(console, "Attempting to access PIXTAL.CFG:");
  console.print_line("DONE");
  to_status_column(console, "Indexing all GIF files:");
  // Each count is written over the one before at column 70. The counts only grow, so a longer
  // number covers the shorter one completely.
  for (int count = 1; count <= 1200; ++count) {
    console.move_to(console.row(), 70);
    console.print(" " + std::to_string(count) + " ");
  }
  console.move_to(console.row(), 70);
  // The blanks after DONE wipe out the end of the last count: " 1200 " fills columns 70 to 75, and
  // the four letters alone would leave its final 0 standing at column 74.
  console.print_line("DONE      ");
  for (int line = 1; line <= progress_lines; ++line) {
    console.print_line("Progress line " + std::to_string(line));
  }
  console.bell();
  console.new_line();
  console.new_line();
  console.set_colour(12);
  console.print_line("ERROR: Something is wrong.");
  console.print_line("       Please correct and retry.");
  console.bell();
  // The window is opened to the whole screen first, because the next move goes to row 24, below
  // both the old window and the rule on row 23.
  console.set_window(1, 25);
  console.set_colour(11);
  console.move_to(24, 1);
}

// "##,###"
std::string count_field(int count) {
  // The result is six characters wide: 5 gives five blanks and "5", 1234 gives " 1,234". The count
  // must stay below 100,000; "100,000" has seven characters, and the unsigned width 6 - 7 would
  // wrap to a huge number.
  std::string digits = std::to_string(count);
  if (count >= 1000)
    digits = digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3);
  return std::string(6 - digits.size(), ' ') + digits;
}

// The remover's run: two questions, then for each DIR file its lines and the counter block drawn
// into the three empty lines after "Processing", redrawn after every line.
void remover_like_run(Console& console, int dir_files, int lines_per_file) {
  console.clear_screen();
  console.move_to(12, 1);
  console.print_line("Have you backed up your DIR files? (Y/N)");
  console.bell();
  // The question is on the screen only until this clear, so a transcript has to write it before
  // the model loses it.
  console.clear_screen();
  console.move_to(12, 1);
  console.print_line("Is PIXTALO.CFG the name of the SECOND configuration file? (Y/N)");
  console.bell();
  console.clear_screen();
  console.print_line("Opening configuration file: PIXTALO.CFG");
  console.new_line();
  for (int file = 1; file <= dir_files; ++file) {
    std::string name = "DIR" + std::to_string(file);
    console.print_line("Renaming " + name + " to TEMPFILE.$$$");
    console.print_line("Processing " + name + ":");
    console.new_line();
    console.new_line();
    console.new_line();
    // The block's place is counted back from the cursor after the three line ends, because those
    // may have scrolled the screen. For the first file the cursor goes from row 5 to row 8 and the
    // block starts at row 5. For the fourth the screen scrolls, and a row noted earlier would be
    // wrong.
    int row = console.row() - 3;
    for (int line = 1; line <= lines_per_file; ++line) {
      // Every tenth line counts as removed, so that the three counters differ: after 1234 lines
      // the block shows 1,111 written, 123 removed and 1,234 in total.
      int removed = line / 10;
      console.move_to(row, 5);
      console.print("Lines Written:");
      console.move_to(row, 70);
      console.print(count_field(line - removed));
      // The block is at least one row above the foot of the screen, so the line ends inside it
      // move the cursor without scrolling and `row` stays valid through the loop.
      console.new_line();
      console.move_to(row + 1, 5);
      console.print("Lines Removed:");
      console.move_to(row + 1, 70);
      console.print(count_field(removed));
      console.new_line();
      console.move_to(row + 2, 5);
      console.print("Total Lines:");
      console.move_to(row + 2, 70);
      console.print(count_field(line));
    }
    // The cursor still stands on the "Total Lines:" row. The first line end leaves that row, the
    // second leaves an empty row before the next file's lines.
    console.new_line();
    console.new_line();
  }
}

// Builds an expected line with `value` starting at the 1-based `column`, hence the fill to column
// - 1 characters. A label longer than that would be cut by resize().
std::string padded(std::string_view label, int column, std::string_view value) {
  std::string line(label);
  line.resize(column - 1, ' ');
  return line + std::string(value);
}

// Runs a screen program against a transcript kept in a string and returns the whole text. The
// restore comes before the string is read because rows still held back, such as those below the
// window, are written only then.
std::string transcript_of(void (*run)(Console&, int, int), int a, int b) {
  std::string transcript;
  auto console = Console::with_output(make_transcript_output(&transcript));
  run(*console, a, b);
  console->restore();
  return transcript;
}

// Gives the reporter's run the two-number signature that transcript_of() takes; the second number
// is unused.
void reporter_run_3(Console& console, int progress_lines, int) {
  reporter_like_run(console, progress_lines);
}

// The 20 progress lines do not fit in the window, so rows leave it by scrolling as well as by line
// ends, and each must still appear exactly once. Of the 1200 counts none may remain, and the
// blanks printed after DONE are trimmed from the line.
TEST(TranscriptTest, ReporterRunReadsTopToBottomWithCountsAtTheirLastValue) {
  std::string expected = "\n";
  expected +=
      "    Picture Size Reporter\n    Version 2.0\n    June 1, 1990\n\n    by the author\n\n";
  expected += "    Board\n    Town\n    Speeds\n    Phone\n";
  expected += "\n" + kRule + "\n";
  expected += padded("Attempting to access PIXTAL.CFG:", 70, "DONE") + "\n";
  expected += padded("Indexing all GIF files:", 70, "DONE") + "\n";
  for (int line = 1; line <= 20; ++line) expected += "Progress line " + std::to_string(line) + "\n";
  expected += "\n\nERROR: Something is wrong.\n       Please correct and retry.\n";
  // The rule of row 23 comes last although it was printed before everything in the window.
  expected += kRule + "\n";
  EXPECT_EQ(transcript_of(reporter_run_3, 20, 0), expected);
}

TEST(TranscriptTest, RemoverRunShowsEachCounterBlockOnceWithItsLastCounts) {
  // A file takes six rows starting at row 3, so two files end with the cursor on row 15 and
  // nothing scrolls. With seven, rows leave at the top of the screen while later blocks are still
  // being redrawn.
  for (int dir_files : {2, 7}) {  // 7 files scroll the whole screen several times
    std::string expected =
        "Have you backed up your DIR files? (Y/N)\n"
        "Is PIXTALO.CFG the name of the SECOND configuration file? (Y/N)\n"
        "Opening configuration file: PIXTALO.CFG\n\n";
    for (int file = 1; file <= dir_files; ++file) {
      std::string name = "DIR" + std::to_string(file);
      expected += "Renaming " + name + " to TEMPFILE.$$$\nProcessing " + name + ":\n";
      expected += padded("    Lines Written:", 70, " 1,111") + "\n";
      expected += padded("    Lines Removed:", 70, "   123") + "\n";
      expected += padded("    Total Lines:", 70, " 1,234") + "\n";
      // The empty row after a block is written only when something follows it; after the last file
      // it is dropped.
      if (file < dir_files) expected += "\n";
    }
    EXPECT_EQ(transcript_of(remover_like_run, dir_files, 1234), expected) << dir_files;
  }
}

// Row 15 is empty but was ended by a line end, so it counts as output. Row 16 is empty too, but
// the cursor merely rested there before the window was opened, so it gives no line. Nor do the
// untouched rows above the window.
TEST(TranscriptTest, EmptyLineEndingTheWindowIsKeptTheCursorsRowIsNot) {
  std::string transcript;
  auto console = Console::with_output(make_transcript_output(&transcript));
  console->clear_screen();
  console->move_to(23, 1);
  console->print(kRule);
  console->set_window(14, 22);
  console->print_line("Error: .CFG is an invalid filename!");
  console->print_line("");  // an empty second line
  console->set_window(1, 25);
  console->move_to(24, 1);
  console->restore();
  EXPECT_EQ(transcript, "Error: .CFG is an invalid filename!\n\n" + kRule + "\n");
}

// A log in the host's character set: no raw PC byte and no control byte reaches it.
TEST(TranscriptTest, ShowsPcBytesInTheHostCharacterSet) {
  for (auto [bytes, expected] :
       {std::pair{TranscriptBytes::utf8, std::string("\u263a\u2190\u2550\u00df\u2500 ok\n")},
        std::pair{TranscriptBytes::ascii, std::string("?\?=?- ok\n")}}) {
    std::string transcript;
    auto console = Console::with_output(make_transcript_output(&transcript, bytes));
    console->print_line(std::string("\x01\x1b\xcd\xe1\xc4 ok", 8));
    console->restore();
    EXPECT_EQ(transcript, expected);
  }
}

// Without a character set given, the bytes reach the string unchanged. The 100 letters wrap in the
// model and so become lines of 80 and 20, and restore() supplies the line end missing after the
// last text.
TEST(TranscriptTest, KeepsPcBytesDropsTheBellAndWrapsLongLines) {
  std::string transcript;
  auto console = Console::with_output(make_transcript_output(&transcript));
  console->clear_screen();
  console->print(std::string("\x01\x1b\xcd\xe1", 4));
  console->bell();
  console->new_line();
  console->print_line(std::string(100, 'x'));
  console->print("no line end");
  console->restore();
  EXPECT_EQ(transcript, std::string("\x01\x1b\xcd\xe1\n", 5) + std::string(80, 'x') + "\n" +
                            std::string(20, 'x') + "\nno line end\n");
  // The console counts the bell even though the output writes nothing for it.
  EXPECT_EQ(console->bells(), 1);
}

TEST(TranscriptTest, WholeLineIsOneLineHoweverLongTheModelWrapsIt) {
  std::string transcript;
  auto console = Console::with_output(make_transcript_output(&transcript));
  console->set_window(14, 22);
  console->move_to(22, 1);
  console->print_line("before");
  // The text has 9 + 75 + 4 + 90 + 1 = 179 characters, so it takes three rows of the model: 80, 80
  // and 19. The cursor starts on the window's last row, so these wraps also scroll, and the
  // transcript must still join the pieces.
  std::string fault = "pix-off: " + std::string(75, 'x') + " end" + std::string(90, 'y') + ".";
  console->print_whole_line(fault);
  // An ordinary long line straight afterwards must be split at 80 again, which shows that the
  // joining ends with the whole line.
  console->print_line(std::string(85, 'z'));
  console->restore();
  EXPECT_EQ(transcript, "before\n" + fault + "\n" + std::string(80, 'z') + "\nzzzzz\n");
  // The fault's rows, the two rows of z and the final line end have pushed the text up, so its
  // three parts stand on rows 17 to 19 and the second one, characters 80 to 159, on row 18.
  EXPECT_EQ(console->screen().row_text(18), fault.substr(80, 80));  // the model still wraps
}

// A screen that cannot be written drops what follows and keeps the error for the program.
TEST(TranscriptTest, WriteErrorIsKeptNotThrown) {
  // Linux lets this device be opened for writing but fails each write with ENOSPC, as a full disk
  // does.
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  auto console = Console::with_output(make_transcript_output(full));
  EXPECT_NO_THROW({
    for (int line = 0; line < 50; ++line) console->print_line("a line");
    console->restore();
  });
  EXPECT_EQ(console->output_error(), ENOSPC);
  EXPECT_THROW(console->check_output(), Fault);
  close(full);
  // The counterpart: with a working output the same check must not throw.
  std::string fine;
  auto working = Console::with_output(make_transcript_output(&fine));
  working->print_line("a line");
  EXPECT_NO_THROW(working->check_output());
}

TEST(TranscriptTest, RowIsWrittenAgainOnlyWhenChangedAndLeftAgain) {
  std::string transcript;
  auto console = Console::with_output(make_transcript_output(&transcript));
  console->clear_screen();
  console->print_line("first");
  console->print_line("second");
  console->move_to(1, 1);  // back to a written row, left unchanged
  console->move_to(3, 1);
  EXPECT_EQ(transcript, "first\nsecond\n");
  // "second" ends at column 6, so the mark goes right behind it. Leaving the row for row 5 writes
  // the whole changed row once more, since a transcript cannot alter a line it has already
  // written.
  console->move_to(2, 7);
  console->print("!");
  console->move_to(5, 1);
  EXPECT_EQ(transcript, "first\nsecond\nsecond!\n");
  // Both changed rows are already written as they stand, so the restore adds nothing.
  console->restore();
  EXPECT_EQ(transcript, "first\nsecond\nsecond!\n");
}

TEST(TranscriptTest, RowsBelowTheWindowFollowTheWindowsContent) {
  std::string transcript;
  auto console = Console::with_output(make_transcript_output(&transcript));
  console->clear_screen();
  console->move_to(20, 1);
  console->print("footer");
  console->set_window(3, 10);
  console->print_line("in the window");
  // A flush writes the window's row but holds the footer back, because more lines may still come
  // above it. Only the restore, after which nothing follows, releases it.
  console->flush();
  EXPECT_EQ(transcript, "in the window\n");
  console->restore();
  EXPECT_EQ(transcript, "in the window\nfooter\n");
}

// The console writes into `out`, which must outlive it. With the rate limit off, as by default, a
// test can look at the bytes right after an operation, without a flush. The type must have a
// terminfo entry, since load() gives null for one it does not know.
std::unique_ptr<Console> rendering_console(std::string* out, const char* type = "xterm-256color",
                                           bool utf8 = true, bool rate_limited = false,
                                           int rows = 25) {
  TerminalOptions options;
  options.utf8 = utf8;
  options.rate_limited = rate_limited;
  options.rows = rows;
  // The renderer and the model get the same number of rows; otherwise the rows addressed on the
  // terminal would not match the model's.
  return Console::with_output(make_terminal_output(out, Terminfo::load(type), options), rows);
}

int colours_of(const char* type) {
  return Terminfo::load(type)->colours();
}

// What the terminal shows after `bytes` is the model, cell by cell, and its cursor.
void expect_terminal_shows(const std::string& bytes, const Screen& screen, const char* type) {
  // The emulator starts with an empty screen, so `bytes` must hold everything sent since the
  // start, or a complete redraw. The type's number of colours goes into the comparison because the
  // same PC colour looks different with 0, 8 or 256 of them.
  testing_support::TerminalEmulator terminal(screen.rows(), 80);
  terminal.feed(bytes);
  for (const std::string& difference :
       testing_support::differences(terminal, screen, colours_of(type)))
    ADD_FAILURE() << type << ", " << screen.rows() << " rows: " << difference;
}

const char* const kTerminalTypes[] = {"linux", "vt100", "xterm-256color", "screen"};

TEST(TerminfoTest, TypesWithoutWhatTheScreenNeedsGetNoDrawnScreen) {
  EXPECT_EQ(Terminfo::load(""), nullptr);
  EXPECT_EQ(Terminfo::load("dumb"), nullptr);
  EXPECT_EQ(Terminfo::load("no-such-terminal-type"), nullptr);
  // Unlike the types above, this one has an entry and loads; it is draws_screen() that turns it
  // down.
  EXPECT_FALSE(Terminfo::load("vt52")->draws_screen()) << "no scrolling region";
  for (const char* type : kTerminalTypes) EXPECT_TRUE(Terminfo::load(type)->draws_screen()) << type;
  EXPECT_EQ(colours_of("linux"), 8);
  EXPECT_EQ(colours_of("vt100"), 0);
  EXPECT_EQ(colours_of("xterm-256color"), 256);
  // In a terminfo string "$<" opens a delay such as "$<5>". It is an instruction to the sender,
  // and sent as it is it would appear on the screen as text.
  EXPECT_FALSE(Terminfo::load("vt100")->cursor_address(1, 1).find("$<") != std::string::npos)
      << "padding dropped";
}

TEST(TerminalOutputTest, DosColoursBecomeTheEntrysColours) {
  struct Case {
    const char* type;
    int foreground, background;
    const char* attributes;
  };
  // The low three bits of a foreground are the colour, 8 is brightness and 16 is blinking. PC and
  // terminal colours have red and blue exchanged, so 1 becomes 34 and 6 becomes 33. Bright 14 is
  // 93 with 256 colours, while 12 on "linux" is bold plus 31. 20 is 16 + 4, blinking red. Without
  // colours, as on vt100, only bold and blinking remain.
  const Case cases[] = {
      {"xterm-256color", 0, 7, "\x1b(B\x1b[m\x1b[30m\x1b[47m"},
      {"xterm-256color", 1, 0, "\x1b(B\x1b[m\x1b[34m\x1b[40m"},
      {"xterm-256color", 6, 0, "\x1b(B\x1b[m\x1b[33m\x1b[40m"},
      {"xterm-256color", 9, 0, "\x1b(B\x1b[m\x1b[94m\x1b[40m"},
      {"xterm-256color", 14, 6, "\x1b(B\x1b[m\x1b[93m\x1b[43m"},
      {"xterm-256color", 31, 0, "\x1b(B\x1b[m\x1b[5m\x1b[97m\x1b[40m"},
      {"linux", 12, 4, "\x1b[m\x0f\x1b[1m\x1b[31m\x1b[41m"},
      {"linux", 20, 2, "\x1b[m\x0f\x1b[5m\x1b[31m\x1b[42m"},
      {"screen", 3, 0, "\x1b[m\x0f\x1b[36m\x1b[40m"},
      {"vt100", 15, 1, "\x1b[m\x0f\x1b[1m"},
      {"vt100", 23, 0, "\x1b[m\x0f\x1b[5m"},
  };
  for (const Case& c : cases) {
    std::string out;
    auto console = rendering_console(&out, c.type);
    console->set_colour(c.foreground);
    console->set_background(c.background);
    console->print("X");
    console->flush();
    // The X is part of the searched text, so the attributes must stand directly before the
    // character they apply to.
    EXPECT_NE(out.find(std::string(c.attributes) + "X"), std::string::npos)
        << c.type << " " << c.foreground << "/" << c.background;
  }
}

TEST(TerminalOutputTest, WindowScrollIsOneIndexAtTheFootOfTheRegionNotARepaint) {
  std::string out;
  auto console = rendering_console(&out, "linux");
  console->clear_screen();
  console->set_window(14, 22);
  for (int line = 14; line <= 21; ++line) console->print_line("line " + std::to_string(line));
  console->print("line 22");
  out.clear();
  console->new_line();
  EXPECT_NE(out.find("\x1b[14;22r"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[22;1H\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("\x1b[S"), std::string::npos) << out;
  EXPECT_EQ(out.find("line"), std::string::npos) << out;  // no row drawn again
  out.clear();
  console->new_line();
  // The renderer remembers the region it has set and does not send it again for the second scroll.
  EXPECT_EQ(out.find("\x1b[14;22r"), std::string::npos) << out;  // the region is already set
  EXPECT_NE(out.find("\n"), std::string::npos) << out;
}

// The programs' screens on each terminal type, 25 and 24 rows, as a real terminal emulator shows
// them: every cell's character and colours (the background of every blank too, so a light-themed
// terminal shows no default-coloured holes), after a run that scrolls its window many times.
TEST(TerminalOutputTest, EveryTerminalTypeShowsTheModel) {
  for (const char* type : kTerminalTypes) {
    // 24 is the smallest height at which a screen is drawn, 25 the height of the PC's screen.
    for (int rows : {25, 24}) {
      for (bool rate_limited : {false, true}) {
        std::string out;
        auto console = rendering_console(&out, type, true, rate_limited, rows);
        reporter_like_run(*console, 30);
        // The escape sequence among these bytes would turn the text red if it were sent raw. In
        // the model each byte is just a character in a cell, so the terminal has to show glyphs
        // instead.
        console->print(std::string("\x07\x1b[31m\x0d\x0a", 7));  // bytes a file may hold
        console->flush();
        expect_terminal_shows(out, console->screen(), type);
      }
      std::string out;
      auto console = rendering_console(&out, type, true, true, rows);
      // Six files scroll the whole screen, and the 2000 redraws of each block under the rate limit
      // mean that many updates are skipped. The flush must still bring the terminal level with the
      // model.
      remover_like_run(*console, 6, 2000);
      console->flush();
      expect_terminal_shows(out, console->screen(), type);
    }
  }
}

// Under the Linux console and vt100, every control sequence sent is one of the entry's own.
TEST(TerminalOutputTest, SendsOnlySequencesOfTheTerminalsEntry) {
  for (const char* type : {"linux", "vt100"}) {
    std::string out;
    auto console = rendering_console(&out, type, true, true);
    reporter_like_run(*console, 30);
    remover_like_run(*console, 3, 100);
    console->restore();
    for (const std::string& sequence : testing_support::sequences_not_in_entry(out, type))
      ADD_FAILURE() << type << ": " << testing::PrintToString(sequence);
  }
  // Feeds the checker a sequence foreign to the entry. If it let this pass, the empty results
  // above would prove nothing.
  std::string out = "\x1b[S";
  EXPECT_EQ(testing_support::sequences_not_in_entry(out, "linux").size(), 1u) << "CSI S is caught";
}

TEST(TerminalOutputTest, PcBytesShowAsTheirGlyphsAndNeverAsControlBytes) {
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) all_bytes += static_cast<char>(byte);
  for (bool utf8 : {true, false}) {
    std::string out;
    auto console = rendering_console(&out, "linux", utf8);
    console->print(all_bytes);
    console->restore();
    // Between the entry's sequences only glyphs remain: no byte of the text is a control byte.
    for (const std::string& sequence : testing_support::control_sequences(out)) {
      // The single 0x0f is the tail of the "linux" entry's attribute reset. A line feed is not
      // expected: 256 characters fill three rows and 16 cells of a fourth, so nothing scrolls.
      EXPECT_TRUE(sequence[0] == '\x1b' || sequence == "\r" || sequence == "\x0f")
          << testing::PrintToString(sequence);
    }
  }
  std::string out;
  auto console = rendering_console(&out);
  console->print(std::string("\xcd\xc4\x01\xb0\xe1", 5));
  console->flush();
  // Finding the five glyphs side by side also shows that neighbouring cells are sent as one run,
  // with no cursor movement between them.
  EXPECT_NE(out.find("═─☺░ß"), std::string::npos);
  out.clear();
  auto ascii = rendering_console(&out, "xterm-256color", false);
  ascii->print(std::string("\xcd\xc4\x01\xb0\xe1ok~", 8));
  ascii->flush();
  EXPECT_NE(out.find("=-???ok~"), std::string::npos);
}

TEST(TerminalOutputTest, BellIsBelAndRestoreResetsTheTerminalBelowTheLowestLine) {
  std::string out;
  auto console = rendering_console(&out);
  console->set_window(14, 22);
  console->set_colour(28);
  console->move_to(22, 1);
  console->print_line("x");
  console->bell();
  // The bell is the last byte sent, so the line printed before it has already been drawn when it
  // sounds.
  EXPECT_EQ(out.back(), '\a');
  console->move_to(24, 1);
  out.clear();
  console->restore();
  // Attributes first, then the region back to the full screen, then the cursor, which resetting
  // the region moves on a real terminal. The x has scrolled up to row 21, so the cursor's empty
  // row 24 is already below it and is kept. The last two sequences give the cursor its normal
  // look.
  EXPECT_EQ(out, "\x1b(B\x1b[m\x1b[1;25r\x1b[24;1H\x1b[?12l\x1b[?25h");

  // A run left inside its window (a fault, Ctrl-C): the shell goes on below the lowest line drawn.
  struct Case {
    int lowest_row, cursor_row;
    const char* ending;
  };
  // Text down to row 23 puts the cursor on row 24, text down to row 12 on row 13, wherever the
  // cursor was inside. Below row 25 there is no row left, so a line feed on the last row scrolls
  // the screen to make one.
  for (Case c :
       {Case{23, 15, "\x1b[24;1H"}, Case{12, 12, "\x1b[13;1H"}, Case{25, 20, "\x1b[25;1H\n"}}) {
    out.clear();
    auto run = rendering_console(&out);
    run->move_to(c.lowest_row, 1);
    run->print("lowest");
    run->move_to(c.cursor_row, 1);
    run->print("x");
    run->restore();
    EXPECT_NE(out.find(std::string("\x1b(B\x1b[m\x1b[1;25r") + c.ending), std::string::npos)
        << c.lowest_row << ": " << testing::PrintToString(out);
  }
}

// A program that ends before it draws must leave the user's terminal untouched, without even a
// reset.
TEST(TerminalOutputTest, NothingIsSentWhenNothingWasDrawn) {
  std::string out;
  rendering_console(&out)->restore();
  EXPECT_EQ(out, "");
}

TEST(TerminalOutputTest, TakingOverDrawsTheWholeScreenAgain) {
  std::string out;
  auto console = rendering_console(&out, "linux");
  reporter_like_run(*console, 5);
  console->flush();
  out.clear();
  // A second renderer that has sent nothing yet stands for a terminal whose content is unknown. It
  // knows the screen only through the model it is handed, so its bytes alone must reproduce all of
  // it.
  auto again = make_terminal_output(&out, Terminfo::load("linux"), TerminalOptions{});
  again->take_over(console->screen());
  expect_terminal_shows(out, console->screen(), "linux");
}

TEST(TerminalOutputTest, RunningCountIsDrawnAtABoundedRateAndItsLastValueAlways) {
  std::string out;
  auto console = rendering_console(&out, "xterm-256color", true, true);
  console->print("Counting:");
  for (int count = 1; count <= 20000; ++count) {
    console->move_to(1, 70);
    console->print(" " + std::to_string(count) + " ");
  }
  console->flush();
  // Successive counts differ in at least one digit, so drawing every update would take at least
  // one byte each, 20000 or more in all.
  EXPECT_LT(out.size(), 20000u) << "each update drawn";
  expect_terminal_shows(out, console->screen(), "xterm-256color");  // the last count shows
}

TEST(KeyboardTest, WithoutATerminalEveryByteIsOneKeyUntilTheEnd) {
  // The test replaces the process's own standard input and keeps a copy, so that later tests get
  // the original back.
  int saved_input = dup(STDIN_FILENO);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], "yN\xe0\x48", 4), 4);
  // With no writer left, reading past the four bytes reports the end instead of waiting for more.
  close(pipe_ends[1]);
  dup2(pipe_ends[0], STDIN_FILENO);
  close(pipe_ends[0]);
  std::vector<int> keys;
  {
    // The inner block ends the keyboard's life while the pipe is still standard input, before the
    // original is put back.
    Keyboard keyboard;
    for (int i = 0; i < 6; ++i) keys.push_back(keyboard.read_key());
  }
  dup2(saved_input, STDIN_FILENO);
  close(saved_input);
  // 0xe0 must come back as 224, not as a negative number, and as a key separate from the 0x48
  // after it. The end is reported again on each further read.
  EXPECT_EQ(keys, (std::vector<int>{'y', 'N', 0xe0, 0x48, Keyboard::kEnd, Keyboard::kEnd}));
}

TEST(InterruptTest, HandlerWritesTheResetRemovesTheTemporaryFileAndEndsBySignal) {
  testing_support::ScratchDir folder;
  folder.write("tempfile.$$$", "old content");
  std::string temporary = folder.at("tempfile.$$$");
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    install_interrupt_handlers();
    set_interrupt_output("first");
    // The second call replaces the text of the first: the parent must read this reset alone,
    // without "first".
    set_interrupt_output("\x1b[0m\x1b[r");
    add_interrupt_temporary_file(temporary);
    raise(SIGTERM);
    _exit(0);  // not reached: the signal ends the process
  }
  // The parent gives up its copy of the writing end; with it open, the read loop below would never
  // see the end of the pipe.
  close(pipe_ends[1]);
  // The child's few bytes fit in the pipe: it is waited for first, within a limit, then read.
  EXPECT_EQ(testing_support::wait_until(
                child, std::chrono::steady_clock::now() + testing_support::kRunLimit),
            128 + SIGTERM);
  std::string written;
  char buffer[64];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    written.append(buffer, got);
  close(pipe_ends[0]);
  EXPECT_EQ(written, "\x1b[0m\x1b[r");
  EXPECT_FALSE(folder.exists("tempfile.$$$"));
}

// Ctrl-C in the middle of a running count drawn at a bounded rate: the count as it stands shows,
// and the cursor is left on the row below the lowest line drawn.
TEST(InterruptTest, RunningCountShowsItsValueAndTheCursorGoesBelowTheLowestLine) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    dup2(pipe_ends[1], STDOUT_FILENO);
    install_interrupt_handlers();
    auto console =
        Console::with_output(make_terminal_output(STDOUT_FILENO, Terminfo::load("linux"), 25, 80));
    console->move_to(5, 1);
    console->print("Lowest line");
    console->move_to(1, 1);
    console->print("Counting:");
    for (int count = 1; count <= 40000; ++count) {
      console->move_to(1, 70);
      console->print(" " + std::to_string(count) + " ");
    }
    // There is no flush before the signal, so an update held back by the rate limit has to be
    // brought out by the interrupt handling itself.
    raise(SIGINT);
    _exit(0);  // not reached: the signal ends the process
  }
  close(pipe_ends[1]);
  auto deadline = std::chrono::steady_clock::now() + testing_support::kRunLimit;
  std::string written;
  char buffer[4096];
  pollfd output{pipe_ends[0], POLLIN, 0};
  // Here the output is read while the child runs, not after it has ended: the drawing may exceed
  // what a pipe holds, and a child blocked in a write would never reach its signal. The deadline
  // ends the loop if the child hangs.
  while (poll(&output, 1, testing_support::milliseconds_left(deadline)) > 0) {
    ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    written.append(buffer, got);
  }
  close(pipe_ends[0]);
  EXPECT_EQ(testing_support::wait_until(child, deadline), 128 + SIGINT);
  testing_support::TerminalEmulator terminal(25, 80);
  terminal.feed(written);
  // Index 69 is column 70. The leading blank belongs to the count as printed; the one after it is
  // trimmed from the row's text.
  EXPECT_EQ(terminal.row_text(1).substr(69), " 40000");
  // The cursor was on row 1 at the signal, but the lowest text is on row 5.
  EXPECT_EQ(terminal.cursor_row(), 6);
  EXPECT_EQ(terminal.cursor_column(), 1);
}

// A program without keys (pixtal) stopped by Ctrl-Z: the terminal is given back (colours,
// region, the cursor below the screen's lines), and once it goes on its next output draws the
// whole screen again from the model.
TEST(SuspendTest, GoingOnAfterAStopDrawsTheWholeScreenAgain) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // ptsname() returns a buffer that it reuses, so the name is copied before the fork.
  std::string slave_name = ptsname(master);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0) _exit(126);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    // A new pseudo-terminal has no size. It is set before the console is made, because below 80 x
    // 24 the console would choose the transcript and there would be no screen to redraw.
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, STDOUT_FILENO);
    // The terminal type and the character set are taken from the environment, so both are fixed
    // before the console is created, whatever the test was started with.
    setenv("TERM", "linux", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    install_interrupt_handlers();
    auto console = Console::on_standard_output();
    console->set_colour(14);
    console->print("Banner");
    console->set_window(14, 22);
    console->print_line("in the window");
    console->flush();
    // A session of its own is an orphaned group: the stop's default action is not taken, the
    // handler goes on at once, as after fg.
    raise(SIGTSTP);
    // This first operation after the stop triggers the redraw; its own text then continues on row
    // 15, where the cursor stood.
    console->print("after");
    console->restore();
    // Ends the child at once, so that it does not return into the test framework and run the
    // remaining tests a second time.
    _exit(0);
  }
  auto deadline = std::chrono::steady_clock::now() + testing_support::kRunLimit;
  std::string written;
  char buffer[4096];
  pollfd output{master, POLLIN, 0};
  while (poll(&output, 1, testing_support::milliseconds_left(deadline)) > 0) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the child has closed the slave
    written.append(buffer, got);
  }
  close(master);
  EXPECT_EQ(testing_support::wait_until(child, deadline), 0);
  // The stop's reset: attributes, the whole screen as the region, the cursor below the lines.
  std::size_t stop = written.find("\x1b[m\x0f\x1b[1;25r\x1b[15;1H");
  ASSERT_NE(stop, std::string::npos) << testing::PrintToString(written);
  // The search goes on behind the start of the reset, so the texts drawn before the stop cannot
  // satisfy the checks below.
  std::string after = written.substr(stop + 1);
  EXPECT_NE(after.find("\x1b[H\x1b[J"), std::string::npos) << "cleared again";
  EXPECT_NE(after.find("Banner"), std::string::npos) << "drawn again";
  EXPECT_NE(after.find("in the window"), std::string::npos) << "drawn again";
  testing_support::TerminalEmulator terminal(25, 80);
  // The emulator gets everything from before and after the stop, so its final screen also shows
  // that the redraw left no remains of the first drawing in these rows.
  terminal.feed(written);
  EXPECT_EQ(terminal.row_text(1), "Banner");
  EXPECT_EQ(terminal.row_text(14), "in the window");
  EXPECT_EQ(terminal.row_text(15), "after");
}

}  // namespace
