// The text console the programs draw on: the screen model plus the way it reaches the user. On a
// terminal of at least 80 x 25 the model is drawn with ANSI/VT escapes (colours, scrolling region,
// code page 437 through Unicode in a UTF-8 locale); otherwise it becomes a plain transcript, each
// screen line written once when the cursor leaves it, a running count showing only its last value,
// no bell. Without an output (tests) only the model is kept. The terminal is restored on every end.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/screen.h"

class ConsoleOutput;  // how the model reaches the user (terminal or transcript)

class Console : private ScreenObserver {
 public:
  // A console that keeps only the model (for tests).
  Console();
  // A console on standard output: a terminal renderer when it is a terminal of at least 80 x 25,
  // else the plain transcript.
  static std::unique_ptr<Console> on_standard_output();
  // A console drawn by `output` (tests: a transcript or a renderer writing into a string).
  static std::unique_ptr<Console> with_output(std::unique_ptr<ConsoleOutput> output);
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
  void bell();

  int row() const { return screen_.cursor_row(); }
  int column() const { return screen_.cursor_column(); }
  // The number of bells sounded so far (for tests).
  int bells() const { return bells_; }

  // Draws what is pending now (at the end of a run, before a fault line, before a wait for a key).
  void flush();
  // Flushes and restores the terminal; called at every end of a program.
  void restore();

 private:
  explicit Console(std::unique_ptr<ConsoleOutput> output);
  void before_line_end(const Screen& screen) override;
  void after_scroll(const Screen& screen) override;
  void changed();
  void moved(int from_row);
  Screen screen_;
  std::unique_ptr<ConsoleOutput> output_;
  int bells_ = 0;
  bool restored_ = false;
};

// What a console output sees. Each call comes after the model has applied the operation, except
// the ones named "before".
class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // A line end (new_line() or a wrap past column 80) is about to leave the cursor's row.
  virtual void before_line_end(const Screen& screen) = 0;
  // The window has just scrolled up by one row.
  virtual void after_scroll(const Screen& screen) = 0;
  // The whole screen (`whole_screen`) or the window is about to be cleared.
  virtual void before_clear(const Screen& screen, bool whole_screen) = 0;
  // move_to() or set_window() has put the cursor elsewhere; it was on `from_row`.
  virtual void cursor_moved(const Screen& screen, int from_row) = 0;
  // Anything else changed the model (bytes put, a clear done, colours set).
  virtual void changed(const Screen& screen) = 0;
  virtual void bell(const Screen& screen) = 0;
  virtual void flush(const Screen& screen) = 0;
  virtual void restore(const Screen& screen) = 0;
};
