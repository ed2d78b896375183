// The console's two outputs: the plain transcript (exact bytes for the shapes of the programs'
// screens) and the terminal renderer (its escapes, and a replay of them that must give the model).
// Last, the renderer on a real terminal.
#include "common/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/interrupt.h"
#include "common/keyboard.h"
#include "common/terminal_output.h"
#include "common/transcript_output.h"
#include "tests/support/scratch.h"
#include "tests/support/terminal_session.h"

namespace {

const std::string kRule(79, '\xcd');

// Prints `label`, then goes to the status column as the programs do.
void to_status_column(Console& console, std::string_view label) {
  console.print(label);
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
  console.move_to(13, 1);
  console.print(kRule);
  console.move_to(23, 1);
  console.print(kRule);
  console.set_window(14, 22);
  console.clear_window();
  console.set_colour(3);
  to_status_column(console, "Attempting to access PIXTAL.CFG:");
  console.print_line("DONE");
  to_status_column(console, "Indexing all GIF files:");
  for (int count = 1; count <= 1200; ++count) {
    console.move_to(console.row(), 70);
    console.print(" " + std::to_string(count) + " ");
  }
  console.move_to(console.row(), 70);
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
  console.set_window(1, 25);
  console.set_colour(11);
  console.move_to(24, 1);
}

// "##,###"
std::string count_field(int count) {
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
    int row = console.row() - 3;
    for (int line = 1; line <= lines_per_file; ++line) {
      int removed = line / 10;
      console.move_to(row, 5);
      console.print("Lines Written:");
      console.move_to(row, 70);
      console.print(count_field(line - removed));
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
    console.new_line();
    console.new_line();
  }
}

std::string padded(std::string_view label, int column, std::string_view value) {
  std::string line(label);
  line.resize(column - 1, ' ');
  return line + std::string(value);
}

std::string transcript_of(void (*run)(Console&, int, int), int a, int b) {
  std::string transcript;
  auto console = Console::with_output(make_transcript_output(&transcript));
  run(*console, a, b);
  console->restore();
  return transcript;
}

void reporter_run_3(Console& console, int progress_lines, int) {
  reporter_like_run(console, progress_lines);
}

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
  expected += kRule + "\n";
  EXPECT_EQ(transcript_of(reporter_run_3, 20, 0), expected);
}

TEST(TranscriptTest, RemoverRunShowsEachCounterBlockOnceWithItsLastCounts) {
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
      if (file < dir_files) expected += "\n";
    }
    EXPECT_EQ(transcript_of(remover_like_run, dir_files, 1234), expected) << dir_files;
  }
}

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
  for (auto [bytes, expected] : {std::pair{TranscriptBytes::utf8, std::string("\u263a\u2190\u2550\u00df\u2500 ok\n")},
                                 std::pair{TranscriptBytes::ascii, std::string("??=?- ok\n")}}) {
    std::string transcript;
    auto console = Console::with_output(make_transcript_output(&transcript, bytes));
    console->print_line(std::string("\x01\x1b\xcd\xe1\xc4 ok", 8));
    console->restore();
    EXPECT_EQ(transcript, expected);
  }
}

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
  EXPECT_EQ(console->bells(), 1);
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
  console->move_to(2, 7);
  console->print("!");
  console->move_to(5, 1);
  EXPECT_EQ(transcript, "first\nsecond\nsecond!\n");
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
  console->flush();
  EXPECT_EQ(transcript, "in the window\n");
  console->restore();
  EXPECT_EQ(transcript, "in the window\nfooter\n");
}

// A terminal as far as the renderer uses it: cursor positioning, SGR, erasing, the scrolling
// region, scrolling up, carriage return and the bell. Anything else is recorded as a fault.
class Replay {
 public:
  Replay() { clear_all(); }

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = escape(bytes, i);
      } else if (byte == '\r') {
        column_ = 1;
        ++i;
      } else if (byte == '\a') {
        ++bells;
        ++i;
      } else if (byte < 0x20 || byte == 0x7f) {
        faults.push_back("raw control byte " + std::to_string(byte));
        ++i;
      } else {
        i = glyph(bytes, i);
      }
    }
  }

  Cell cells[25][80];
  int row_ = 1, column_ = 1;
  int bells = 0;
  bool cursor_shown = false;
  int region_top = 1, region_bottom = 25;
  std::vector<std::string> faults;

 private:
  void clear_all() {
    for (auto& row : cells) {
      for (auto& cell : row) cell = Cell{' ', 7, static_cast<std::uint8_t>(background_)};
    }
  }

  std::size_t escape(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      faults.push_back("escape without [");
      return i + 1;
    }
    std::size_t j = i + 2;
    bool private_mode = j < bytes.size() && bytes[j] == '?';
    if (private_mode) ++j;
    std::vector<int> numbers;
    std::string number;
    for (; j < bytes.size() && (isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';');
         ++j) {
      if (bytes[j] == ';') {
        numbers.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += bytes[j];
      }
    }
    if (!number.empty() || !numbers.empty())
      numbers.push_back(number.empty() ? 0 : std::stoi(number));
    char final_byte = bytes[j];
    auto at = [&](std::size_t k, int otherwise) {
      return k < numbers.size() && numbers[k] != 0 ? numbers[k] : otherwise;
    };
    if (private_mode && numbers == std::vector<int>{25} &&
        (final_byte == 'h' || final_byte == 'l')) {
      cursor_shown = final_byte == 'h';
    } else if (final_byte == 'H') {
      row_ = at(0, 1);
      column_ = at(1, 1);
    } else if (final_byte == 'm') {
      sgr(numbers);
    } else if (final_byte == 'J' && numbers == std::vector<int>{2}) {
      clear_all();
    } else if (final_byte == 'K' && numbers.empty()) {
      for (int column = column_; column <= 80; ++column) {
        cells[row_ - 1][column - 1] = Cell{' ', 7, static_cast<std::uint8_t>(background_)};
      }
    } else if (final_byte == 'r') {
      region_top = at(0, 1);
      region_bottom = at(1, 25);
      row_ = column_ = 1;
    } else if (final_byte == 'S') {
      for (int times = at(0, 1); times > 0; --times) {
        for (int row = region_top; row < region_bottom; ++row) {
          for (int column = 0; column < 80; ++column) cells[row - 1][column] = cells[row][column];
        }
        for (auto& cell : cells[region_bottom - 1]) {
          cell = Cell{' ', 7, static_cast<std::uint8_t>(background_)};
        }
      }
    } else {
      faults.push_back("unexpected escape ending in " + std::string(1, final_byte));
    }
    return j + 1;
  }

  void sgr(const std::vector<int>& numbers) {
    // ANSI colour index to DOS colour number.
    static const int kDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int n : numbers) {
      if (n == 0) {
        foreground_ = 7;
        background_ = 0;
        blink_ = false;
      } else if (n == 5) {
        blink_ = true;
      } else if (n >= 30 && n <= 37) {
        foreground_ = kDos[n - 30];
      } else if (n >= 90 && n <= 97) {
        foreground_ = 8 + kDos[n - 90];
      } else if (n >= 40 && n <= 47) {
        background_ = kDos[n - 40];
      } else {
        faults.push_back("unexpected SGR " + std::to_string(n));
      }
    }
  }

  std::size_t glyph(std::string_view bytes, std::size_t i) {
    auto first = static_cast<unsigned char>(bytes[i]);
    int length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    std::string utf8(bytes.substr(i, length));
    static const std::map<std::string, std::uint8_t> kBytes = [] {
      std::map<std::string, std::uint8_t> bytes_of;
      for (int byte = 255; byte >= 0; --byte) {
        bytes_of[std::string(cp437_utf8(static_cast<std::uint8_t>(byte)))] =
            static_cast<std::uint8_t>(byte);
      }
      return bytes_of;
    }();
    auto found = kBytes.find(utf8);
    if (found == kBytes.end()) {
      faults.push_back("unknown glyph");
    } else if (column_ > 80) {
      faults.push_back("glyph past column 80");
    } else {
      cells[row_ - 1][column_ - 1] =
          Cell{found->second, static_cast<std::uint8_t>(foreground_ + (blink_ ? 16 : 0)),
               static_cast<std::uint8_t>(background_)};
      ++column_;
    }
    return i + length;
  }

  int foreground_ = 7, background_ = 0;
  bool blink_ = false;
};

// Every cell the terminal shows looks like the model's (a blank's foreground does not show).
void expect_replay_shows(const Replay& replay, const Screen& screen) {
  EXPECT_TRUE(replay.faults.empty()) << replay.faults.front();
  int differences = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      Cell want = screen.cell(row, column);
      Cell got = replay.cells[row - 1][column - 1];
      if (want.byte == ' ' && got.byte == ' ') want.foreground = got.foreground;
      if (!(want == got) && ++differences <= 5) {
        ADD_FAILURE() << "row " << row << " column " << column << ": byte " << int(got.byte)
                      << " colour " << int(got.foreground) << "/" << int(got.background)
                      << ", model " << int(want.byte) << " colour " << int(want.foreground) << "/"
                      << int(want.background);
      }
    }
  }
  EXPECT_EQ(replay.row_, screen.cursor_row());
  EXPECT_EQ(replay.column_, screen.cursor_column());
}

std::unique_ptr<Console> rendering_console(std::string* out, bool utf8 = true,
                                           bool rate_limited = false) {
  TerminalOptions options;
  options.utf8 = utf8;
  options.rate_limited = rate_limited;
  return Console::with_output(make_terminal_output(out, options));
}

TEST(TerminalOutputTest, DosColoursBecomeAnsiColours) {
  struct Case {
    int foreground, background;
    const char* sgr;
  };
  const Case cases[] = {
      {0, 7, "\x1b[0;30;47m"},  {1, 0, "\x1b[0;34;40m"},    {2, 0, "\x1b[0;32;40m"},
      {3, 0, "\x1b[0;36;40m"},  {4, 0, "\x1b[0;31;40m"},    {5, 0, "\x1b[0;35;40m"},
      {6, 0, "\x1b[0;33;40m"},  {7, 1, "\x1b[0;37;44m"},    {8, 0, "\x1b[0;90;40m"},
      {9, 0, "\x1b[0;94;40m"},  {10, 0, "\x1b[0;92;40m"},   {11, 0, "\x1b[0;96;40m"},
      {12, 4, "\x1b[0;91;41m"}, {13, 0, "\x1b[0;95;40m"},   {14, 6, "\x1b[0;93;43m"},
      {15, 0, "\x1b[0;97;40m"}, {31, 0, "\x1b[0;97;40;5m"}, {20, 2, "\x1b[0;31;42;5m"},
  };
  for (const Case& c : cases) {
    std::string out;
    auto console = rendering_console(&out);
    console->set_colour(c.foreground);
    console->set_background(c.background);
    console->print("X");
    EXPECT_NE(out.find(std::string(c.sgr) + "X"), std::string::npos)
        << c.foreground << "/" << c.background;
  }
}

TEST(TerminalOutputTest, WindowScrollIsOneScrollOfTheRegionNotARepaint) {
  std::string out;
  auto console = rendering_console(&out);
  console->clear_screen();
  console->set_window(14, 22);
  for (int line = 14; line <= 21; ++line) console->print_line("line " + std::to_string(line));
  console->print("line 22");
  out.clear();
  console->new_line();
  EXPECT_NE(out.find("\x1b[14;22r"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[S"), std::string::npos) << out;
  EXPECT_EQ(out.find("line"), std::string::npos) << out;  // no row drawn again
  out.clear();
  console->new_line();
  EXPECT_EQ(out.find("\x1b[14;22r"), std::string::npos) << out;  // the region is already set
  EXPECT_NE(out.find("\x1b[S"), std::string::npos) << out;
}

TEST(TerminalOutputTest, PcBytesShowAsTheirGlyphsAndNeverAsControlBytes) {
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) all_bytes += static_cast<char>(byte);
  for (bool utf8 : {true, false}) {
    std::string out;
    auto console = rendering_console(&out, utf8);
    console->print(all_bytes);
    console->restore();
    // Between escape sequences only glyphs (and the renderer's carriage returns) remain.
    for (std::size_t i = 0; i < out.size(); ++i) {
      auto byte = static_cast<unsigned char>(out[i]);
      if (byte == 0x1b) {
        ASSERT_EQ(out[i + 1], '[');
        i += 2;
        while (i < out.size() && !isalpha(static_cast<unsigned char>(out[i]))) ++i;
      } else {
        EXPECT_FALSE((byte < 0x20 && byte != '\r') || byte == 0x7f) << "byte " << int(byte);
      }
    }
  }
  std::string out;
  auto console = rendering_console(&out, true);
  console->print(std::string("\xcd\xc4\x01\xb0\xe1", 5));
  console->flush();
  EXPECT_NE(out.find("═─☺░ß"), std::string::npos);
  out.clear();
  auto ascii = rendering_console(&out, false);
  ascii->print(std::string("\xcd\xc4\x01\xb0\xe1ok~", 8));
  ascii->flush();
  EXPECT_NE(out.find("=-???ok~"), std::string::npos);
}

TEST(TerminalOutputTest, BellIsBelAndRestoreResetsTheTerminal) {
  std::string out;
  auto console = rendering_console(&out);
  console->set_window(14, 22);
  console->set_colour(28);
  console->move_to(22, 1);
  console->print_line("x");
  console->bell();
  EXPECT_EQ(out.back(), '\a');
  console->move_to(24, 1);
  out.clear();
  console->restore();
  EXPECT_EQ(out, "\x1b[0m\x1b[r\x1b[24;1H\x1b[?25h");
}

TEST(TerminalOutputTest, NothingIsSentWhenNothingWasDrawn) {
  std::string out;
  rendering_console(&out)->restore();
  EXPECT_EQ(out, "");
}

TEST(TerminalOutputTest, ReplayOfTheOutputShowsTheModel) {
  for (bool rate_limited : {false, true}) {
    std::string out;
    auto console = rendering_console(&out, true, rate_limited);
    reporter_like_run(*console, 30);
    console->print(std::string("\x07\x1b[31m\x0d\x0a", 7));  // bytes a file may hold
    console->restore();
    Replay replay;
    replay.feed(out);
    expect_replay_shows(replay, console->screen());
    EXPECT_EQ(replay.bells, 2);
    EXPECT_TRUE(replay.cursor_shown);
    EXPECT_EQ(replay.region_top, 1);
    EXPECT_EQ(replay.region_bottom, 25);
  }
  std::string out;
  auto console = rendering_console(&out, true, true);
  remover_like_run(*console, 6, 2000);
  console->restore();
  Replay replay;
  replay.feed(out);
  expect_replay_shows(replay, console->screen());
}

TEST(TerminalOutputTest, RunningCountIsDrawnAtABoundedRateAndItsLastValueAlways) {
  std::string out;
  auto console = rendering_console(&out, true, true);
  console->print("Counting:");
  for (int count = 1; count <= 20000; ++count) {
    console->move_to(1, 70);
    console->print(" " + std::to_string(count) + " ");
  }
  console->flush();
  EXPECT_LT(out.size(), 20000u) << "each update drawn";
  Replay replay;
  replay.feed(out);
  expect_replay_shows(replay, console->screen());  // the last count shows
}

TEST(KeyboardTest, WithoutATerminalEveryByteIsOneKeyUntilTheEnd) {
  int saved_input = dup(STDIN_FILENO);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], "yN\xe0\x48", 4), 4);
  close(pipe_ends[1]);
  dup2(pipe_ends[0], STDIN_FILENO);
  close(pipe_ends[0]);
  std::vector<int> keys;
  {
    Keyboard keyboard;
    for (int i = 0; i < 6; ++i) keys.push_back(keyboard.read_key());
  }
  dup2(saved_input, STDIN_FILENO);
  close(saved_input);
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
    set_interrupt_output("\x1b[0m\x1b[r");
    set_interrupt_temporary_file(temporary.c_str());
    raise(SIGTERM);
    _exit(0);  // not reached: the signal ends the process
  }
  close(pipe_ends[1]);
  std::string written;
  char buffer[64];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    written.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(written, "\x1b[0m\x1b[r");
  EXPECT_FALSE(folder.exists("tempfile.$$$"));
}

TEST(TerminalSessionTest, ReporterScreenOnARealTerminal) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  TerminalSession session;
  session.start(executable("pixtal"), {}, folder.path(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(session.wait_for_end());
  std::vector<std::string> rows = session.rows();
  EXPECT_NE(rows[1].find("Picture Size Reporter for PCBoard 14.X"), std::string::npos) << rows[1];
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "═";
  EXPECT_EQ(rows[12], rule);
  EXPECT_EQ(rows[22], rule);
  bool message = false;
  for (int row = 13; row < 22; ++row) {
    message = message || rows[row].find("You MUST pass PIXTAL") != std::string::npos;
  }
  EXPECT_TRUE(message);
  std::string coloured = session.text_with_colours();
  EXPECT_NE(coloured.find("\x1b[93m"), std::string::npos);  // yellow banner
  EXPECT_NE(coloured.find("\x1b[91m"), std::string::npos);  // light red message
  EXPECT_LT(coloured.find("\x1b[93m"), coloured.find("Picture Size Reporter"));
  EXPECT_EQ(session.cursor_row(), 24);
  EXPECT_EQ(session.cursor_column(), 1);
  std::string mode = session.terminal_mode_after_end();
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo"), std::string::npos) << mode;
}

TEST(TerminalSessionTest, TerminalSmallerThan80By25GetsThePlainTranscript) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  TerminalSession session;
  session.start(executable("pixtal"), {}, folder.path(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}, 100,
                24);
  ASSERT_TRUE(session.wait_for_end());
  std::vector<std::string> rows = session.rows();
  EXPECT_EQ(rows[0], "");
  EXPECT_NE(rows[1].find("Picture Size Reporter for PCBoard 14.X"), std::string::npos) << rows[1];
  EXPECT_EQ(session.text_with_colours().find("\x1b[9"), std::string::npos);  // no colours
}

TEST(TerminalSessionTest, AsciiLocaleShowsRulesAsEqualsSigns) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  TerminalSession session;
  session.start(executable("pixtal"), {}, folder.path(), {"LANG=C", "LC_ALL=C"});
  ASSERT_TRUE(session.wait_for_end());
  EXPECT_EQ(session.rows()[12], std::string(79, '='));
}

TEST(TerminalSessionTest, KeysAreReadUnechoedAndTheModeIsGivenBack) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  folder.write("PIXTALO.CFG", "");
  TerminalSession session;
  session.start(executable("pix-off"), {"PIXTALO.CFG"}, folder.path());
  ASSERT_TRUE(session.wait_for_text("Have you backed up"));
  session.send_keys("xy");
  ASSERT_TRUE(session.wait_for_text("SECOND configuration file"));
  session.send_keys("n");
  ASSERT_TRUE(session.wait_for_end());
  EXPECT_EQ(session.exit_status(), 0);
  std::vector<std::string> rows = session.rows();
  EXPECT_EQ(rows[9], "This program uses the 'second' configuration file of PIXTAL.  The second");
  EXPECT_EQ(rows[12], "configuration file.");
  for (const auto& row : rows) EXPECT_EQ(row.find('x'), std::string::npos) << row;
  std::string mode = session.terminal_mode_after_end();
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo"), std::string::npos) << mode;
}

TEST(TerminalSessionTest, InterruptGivesTheTerminalBack) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  folder.write("PIXTALO.CFG", "");
  TerminalSession session;
  session.start(executable("pix-off"), {"PIXTALO.CFG"}, folder.path());
  ASSERT_TRUE(session.wait_for_text("Have you backed up"));
  session.send_keys("\x03");  // Ctrl-C
  ASSERT_TRUE(session.wait_for_end());
  EXPECT_EQ(session.exit_status(), 130);
  std::string mode = session.terminal_mode_after_end();
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo"), std::string::npos) << mode;
}

}  // namespace
