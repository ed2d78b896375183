// The text console the programs draw on: the screen model plus the way it reaches the user. On a
// terminal of at least 80 x 24 whose terminfo entry has what the screen needs, the model is drawn
// with the entry's own sequences (colours, scrolling region, code page 437 through Unicode in a
// UTF-8 locale); otherwise it becomes a plain transcript, each screen line written once when the
// cursor leaves it, a running count showing only its last value, no bell. Without an output
// (tests) only the model is kept. The terminal is restored on every end and on a stop; after a
// stop, and after a change of the window's size, the screen is drawn again from the model, or
// goes on as a transcript while the window is too small.
//
// A screen that cannot be written (a full disk, a closed output) never ends the run by itself:
// what follows is dropped and the error kept, for the program to stop at a point where every file
// is whole (check_output()) and to report it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "console/console_output.h"
#include "console/screen.h"

class Console : private ScreenObserver {
 public:
  // The fewest rows a terminal must have for the drawn screen.
  static constexpr int kTerminalRows = 24;

  // A console that keeps only the model (for tests).
  Console();
  // A console on standard output: drawn when it is a terminal of at least 80 x 24 whose type
  // (TERM) has a terminfo entry with what the screen needs, else the plain transcript.
  static std::unique_ptr<Console> on_standard_output();
  // A console drawn by `output` on a screen of `rows` rows (tests: a transcript or a renderer
  // writing into a string).
  static std::unique_ptr<Console> with_output(std::unique_ptr<ConsoleOutput> output,
                                              int rows = Screen::kRows);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  const Screen& screen() const { return screen_; }

  void clear_screen();
  void set_window(int top, int bottom);
  void clear_window();
  void set_colour(int foreground);
  void set_background(int background);
  void set_border(int colour);  // accepted and ignored: a terminal has no border
  void move_to(int row, int column);
  void print(std::string_view bytes);
  void new_line();
  // Text then the line end.
  void print_line(std::string_view bytes);
  // Text then the line end; a transcript writes it as one line however long (a fault line).
  void print_whole_line(std::string_view bytes);
  void bell();
  // The first line of a transcript (a log): on a drawn screen and in the model it is not shown.
  void log_heading(std::string_view line);

  int row() const { return screen_.cursor_row(); }
  int column() const { return screen_.cursor_column(); }
  // The number of bells sounded so far (for tests).
  int bells() const { return bells_; }

  // Draws what is pending now (at the end of a run, before a fault line, before a wait for a key).
  void flush();
  // Flushes and restores the terminal; called at every end of a program.
  void restore();
  // After a stop or a change of the window's size: the screen drawn again, or the transcript
  // taken up while the window is too small. Every operation does it; a wait for a key calls it.
  void catch_up();

  // The errno of the first write to the screen that failed, or 0.
  int output_error() const;
  // A Fault ("Cannot write standard output: ...") once a write to the screen has failed.
  void check_output() const;

 private:
  Console(std::unique_ptr<ConsoleOutput> output, int rows, bool on_terminal);
  void before_line_end(const Screen& screen) override;
  void after_scroll(const Screen& screen) override;
  void changed();
  void moved(int from_row);
  Screen screen_;
  std::unique_ptr<ConsoleOutput> output_;
  // While the window is too small: the terminal renderer, set aside for the transcript.
  std::unique_ptr<ConsoleOutput> set_aside_;
  bool on_terminal_ = false;
  int bells_ = 0;
  bool restored_ = false;
};
