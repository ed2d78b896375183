// The console drawn on a terminal with the sequences of its terminfo entry: a shadow of what the
// terminal shows, cells repainted where the model differs, the text window scrolled inside the
// scrolling region by index (line feed), every cell on its own background (the whole screen on
// background 0, whatever the terminal's default colours), code page 437 shown through Unicode in
// a UTF-8 locale.
#pragma once

#include <memory>
#include <string>

#include "console/console_output.h"
#include "console/terminfo.h"

struct TerminalOptions {
  bool utf8 = true;          // code page 437 through Unicode; else plain ASCII
  bool rate_limited = true;  // running counts drawn at most about 30 times a second
  int rows = Screen::kRows;  // the terminal's size
  int columns = Screen::kColumns;
};

// Writes to file descriptor `fd` (standard output), on a terminal of `rows` x `columns`. The
// character set follows the locale.
std::unique_ptr<ConsoleOutput> make_terminal_output(int fd, std::unique_ptr<Terminfo> entry,
                                                    int rows, int columns);
// Writes into `*sink` (tests); `sink` must outlive the output.
std::unique_ptr<ConsoleOutput> make_terminal_output(std::string* sink,
                                                    std::unique_ptr<Terminfo> entry,
                                                    TerminalOptions options);
