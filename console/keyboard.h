// Reading single keys from standard input without echo. On a terminal in non-canonical mode: an
// escape sequence (an arrow, a function key) is one extended key, and Escape followed at once by a
// character is that character with Alt. Otherwise every byte read is one key. Every wait is in
// poll(), so an input that another program left non-blocking is waited for, not spun on. A closed
// standard input is an ended one. The terminal mode is restored on every end of the program, and
// given again when the program goes on after a stop (Ctrl-Z, then fg).
#pragma once

#include <functional>
#include <string_view>

class Keyboard {
 public:
  Keyboard();
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  static constexpr int kEnd = -1;       // no more input: standard input is at its end
  static constexpr int kExtended = -2;  // an escape sequence: arrows, function keys and the like
  static constexpr int kAlt = 0x100;    // added to the character typed with Alt

  // Waits for the next key and gives its byte (0 to 255), kAlt + a byte, kExtended or kEnd.
  int read_key();
  // Shows a question on the terminal the keys come from when standard output goes elsewhere (a
  // log): a person at the keyboard then sees what is asked. Bytes other than printable ASCII show
  // as "?"; nothing is shown when standard input is no terminal or standard output is one.
  void show_question(std::string_view question) const;
  // Called when a wait for a key is woken by a signal (the program went on after a stop, or the
  // window was resized), so that the screen can be drawn again.
  void set_wake_call(std::function<void()> call) { wake_call_ = std::move(call); }

 private:
  // The next byte; kEnd at the end of the input; kNone when `timeout_ms` (>= 0) passes first.
  int next_byte(int timeout_ms);
  int escape_key();
  bool terminal_ = false;  // standard input is a terminal whose mode was changed
  std::function<void()> wake_call_;
};
