// Test support: a program run in a real pseudo-terminal of 80 x 25 (a detached tmux session on a
// private server), with keys sent to it and the screen read back as text, with colours, and the
// cursor position. Tests GTEST_SKIP() when available() is false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TerminalSession {
 public:
  // True when tmux can be found on PATH.
  static bool available();

  TerminalSession();
  ~TerminalSession();  // ends the session and its server
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Starts `program` with `arguments` in `folder` on a fresh terminal of 80 x 25 (or of
  // `columns` x `rows`); `environment` entries ("NAME=value") are added (for example "LANG=C" for
  // an ASCII locale). When the program ends the terminal is left as the program left it.
  void start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& folder, const std::vector<std::string>& environment = {},
             int columns = 80, int rows = 25);
  // Starts an interactive shell (bash, prompt "$ ") in `folder`, for job control: a program
  // started from it by typed keys can be stopped with Ctrl-Z and taken up again with fg. False
  // when there is no bash.
  bool start_shell(const std::string& folder, int columns = 80, int rows = 25);
  // Gives the terminal a new size (the program gets SIGWINCH).
  void resize(int columns, int rows);
  // Types the keys (each byte as typed, no key names).
  void send_keys(std::string_view keys);
  // Waits until the program has ended; false when it still runs after `timeout_ms`.
  bool wait_for_end(int timeout_ms = 10000);
  // Waits until `text` shows somewhere on the screen; false after `timeout_ms`.
  bool wait_for_text(std::string_view text, int timeout_ms = 10000);
  // The program's exit status (128 + signal number when a signal ended it); after wait_for_end().
  int exit_status() const;
  // The terminal mode as `stty -a` showed it right after the program ended.
  std::string terminal_mode_after_end() const;
  // Sends a signal to the running program.
  void signal_program(int signal_number);

  // The rows as text (UTF-8, trailing blanks removed): 25 on the usual terminal.
  std::vector<std::string> rows() const;
  // The screen with the colour escapes tmux reports (SGR sequences), rows joined with "\n".
  std::string text_with_colours() const;
  // The cursor, counted from 1.
  int cursor_row() const;
  int cursor_column() const;

 private:
  std::string tmux(const std::vector<std::string>& arguments) const;
  std::string socket_;
  std::string state_dir_;
  bool started_ = false;
  int rows_ = 25;
};

}  // namespace testing_support
