// The console drawn on a terminal with ANSI/VT escapes: a shadow of what the terminal shows, cells
// repainted where the model differs, the text window scrolled as a scrolling region, code page 437
// shown through Unicode in a UTF-8 locale.
#pragma once

#include <memory>
#include <string>

#include "common/console.h"

struct TerminalOptions {
  bool utf8 = true;          // code page 437 through Unicode; else plain ASCII
  bool rate_limited = true;  // running counts drawn at most about 30 times a second
};

// Writes to file descriptor `fd` (standard output). The character set follows the locale.
std::unique_ptr<ConsoleOutput> make_terminal_output(int fd);
// Writes into `*sink` (tests); `sink` must outlive the output.
std::unique_ptr<ConsoleOutput> make_terminal_output(std::string* sink, TerminalOptions options);
