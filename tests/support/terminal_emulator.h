// Test support: a real terminal emulator (libvterm) fed with what a program sent to its terminal,
// read back cell by cell, and compared with the console's screen model as a terminal with the
// given number of colours shows it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

struct VTerm;

namespace testing_support {

// A cell as the emulator shows it: its character and its attributes. Colours are ANSI indexes,
// -1 for the terminal's default colour.
struct ShownCell {
  char32_t glyph = 0;  // 0 for a cell never written
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
};

class TerminalEmulator {
 public:
  TerminalEmulator(int rows, int columns);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  void feed(std::string_view bytes);
  // Rows and columns count from 1.
  ShownCell cell(int row, int column) const;
  // The row's characters in UTF-8, trailing blanks removed.
  std::string row_text(int row) const;
  int cursor_row() const;
  int cursor_column() const;
  int bells() const { return bells_; }

 private:
  VTerm* terminal_;
  int bells_ = 0;
};

// The cells (at most `limit` described) where the emulator does not show the model's screen as a
// terminal of `colours` colours (16 or more, 8, or 0) shows it: the character, the background of
// every cell, blank or not (never the terminal's default), and the foreground, bold and blink of
// every cell that is not blank. A terminal without colours shows bright colours as bold.
std::vector<std::string> differences(const TerminalEmulator& terminal, const Screen& screen,
                                     int colours, int limit = 5);

// The control sequences in `bytes`, in order: each escape sequence whole (ESC [ ... final byte,
// ESC and one or two bytes), and each other control byte alone.
std::vector<std::string> control_sequences(std::string_view bytes);

// The control sequences in `bytes` that the terminfo entry of terminal type `type` does not hold:
// every capability the console draws with, expanded for each row, column and colour of the screen,
// is allowed; anything else (CSI S on a Linux console, a colour on a vt100) is named.
std::vector<std::string> sequences_not_in_entry(std::string_view bytes, const std::string& type);

}  // namespace testing_support
