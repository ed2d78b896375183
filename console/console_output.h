// How the screen model reaches the user: the interface of the terminal renderer and of the plain
// transcript, which the console calls after (or just before) each change of the model.
#pragma once

#include <string_view>

#include "console/screen.h"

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
  // The output takes over the screen as it stands: a renderer draws it all anew (the terminal
  // showed something else meanwhile), a transcript counts what it holds as written.
  virtual void take_over(const Screen& screen) = 0;
  // Between these, the rows left by wraps make one line of a transcript.
  virtual void join_rows(bool) {}
  // A transcript opens with this line; a drawn screen shows nothing of it.
  virtual void heading(std::string_view) {}
  // The errno of the first write that failed (nothing is written after it), or 0.
  virtual int error() const = 0;
};
