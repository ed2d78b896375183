// The text console the programs draw on: the screen model plus the way it reaches the user. On a
// terminal of at least 80 x 25 the model is drawn with ANSI/VT escapes (colours, scrolling region,
// code page 437 through Unicode in a UTF-8 locale); otherwise it becomes a plain transcript, each
// screen line written once when it is ended, a running count showing only its last value, no bell.
// Without an output (tests) only the model is kept. The terminal is restored on every end.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/screen.h"

class ConsoleOutput;  // how the model reaches the user (terminal or transcript)

class Console {
 public:
  // A console that keeps only the model (for tests).
  Console();
  // A console on standard output: a terminal renderer when it is a terminal of at least 80 x 25,
  // else the plain transcript.
  static std::unique_ptr<Console> on_standard_output();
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
  void changed();
  Screen screen_;
  std::unique_ptr<ConsoleOutput> output_;
  int bells_ = 0;
};

// What a console output sees: every operation after the model has applied it.
class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  virtual void before_scroll(const Screen& screen) = 0;  // the window is about to scroll
  virtual void before_clear(const Screen& screen) = 0;   // screen or window about to be cleared
  virtual void line_ended(const Screen& screen, int row) = 0;  // new_line() left `row`
  virtual void cursor_moved(const Screen& screen, int from_row) = 0;  // move_to() left `from_row`
  virtual void changed(const Screen& screen) = 0;  // anything else changed the model
  virtual void bell() = 0;
  virtual void flush(const Screen& screen) = 0;
  virtual void restore(const Screen& screen) = 0;
};
