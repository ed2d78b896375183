// Reading single keys from standard input without echo: on a terminal in non-canonical mode,
// waiting in poll(); otherwise every byte read is one key. The terminal mode is restored on every
// end of the program.
#pragma once

class Keyboard {
 public:
  Keyboard();
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  static constexpr int kEnd = -1;  // no more input: standard input is at its end

  // Waits for the next key and gives its byte (0 to 255), or kEnd.
  int read_key();

 private:
  bool terminal_ = false;  // standard input is a terminal whose mode was changed
};
