// Test support: a program in a real pseudo-terminal, driven through a private tmux server.
#include "tests/support/terminal_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/scratch.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Looks through the PATH folders in order, the first hit winning, with /usr/bin:/bin standing in
// when PATH is unset. An empty result means not found, which available() and start_shell() test
// for.
std::string find_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty element in PATH means the current folder.
    std::string candidate = (folder.empty() ? "." : folder) + "/" + std::string(name);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A word for the shell, quoted so that nothing in it is interpreted.
std::string shell_word(std::string_view word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      // A single quote can't stand inside single quotes, so the word is closed, an escaped quote
      // added and the word opened again: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Turns the exception of read_file() into false, so that a file that is not there yet can be
// polled for. On failure `into` keeps what it held.
bool read_whole(const std::string& path, std::string& into) {
  try {
    into = read_file(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool TerminalSession::available() {
  return !find_on_path("tmux").empty();
}

TerminalSession::TerminalSession() {
  // The process id keeps test programs that run side by side apart, the counter the sessions
  // within one program; the same name serves the tmux socket and the state folder.
  static std::atomic<int> counter{0};
  socket_ = "pixtal-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  state_dir_ = fs::temp_directory_path().string() + "/" + socket_;
  fs::create_directories(state_dir_);
}

TerminalSession::~TerminalSession() {
  // The server goes first, while the state folder its shell writes to still exists. The error_code
  // overload below keeps a failed removal from throwing out of the destructor.
  if (started_) tmux({"kill-server"});
  std::error_code ignored;
  fs::remove_all(state_dir_, ignored);
}

std::string TerminalSession::tmux(const std::vector<std::string>& arguments) const {
  // The server options must come before the tmux command. The private socket keeps the user's own
  // sessions out of reach, and /dev/null as configuration keeps the user's settings from changing
  // the screen.
  std::vector<std::string> all = {"-L", socket_, "-f", "/dev/null"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  RunResult result = run(find_on_path("tmux"), all, "/");
  return result.output;
}

void TerminalSession::start(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder, const std::vector<std::string>& environment,
                            int columns, int rows) {
  if (started_) throw std::logic_error("terminal session already started");
  // The shell keeps the terminal as the program left it: it records the exit status and the
  // terminal mode, then sleeps until the session ends (ten minutes at most, should a test die
  // without ending it), printing nothing.
  // A Ctrl-C typed reaches the whole foreground group: the shell catches it (the program gets the
  // default action back at exec) and stays.
  std::string command = "trap : INT; env";
  // The entries directly follow `env`, so its options work here as well as NAME=value: {"-u",
  // "TERM"} unsets TERM.
  for (const auto& entry : environment) command += " " + shell_word(entry);
  command += " " + shell_word(program);
  for (const auto& argument : arguments) command += " " + shell_word(argument);
  std::string status_file = state_dir_ + "/status";
  std::string mode_file = state_dir_ + "/mode";
  // $? is saved first because stty would overwrite it. The status is written under another name
  // and moved into place last, so once the status file exists it is complete and the mode file has
  // been written too.
  command += "; status=$?; stty -a > " + shell_word(mode_file) + " 2>&1; echo $status > " +
             shell_word(status_file + ".part") + "; mv " + shell_word(status_file + ".part") + " " +
             shell_word(status_file) + "; exec sleep 600";
  // rows() and text_with_colours() take the height of the capture from here.
  rows_ = rows;
  tmux({"new-session", "-d", "-s", "main", "-x", std::to_string(columns), "-y",
        std::to_string(rows), "-c", folder, command});
  started_ = true;
}

// Nothing writes a status file in this kind of session, so wait_for_end() would run into its
// timeout and exit_status() give -1. Without bash it returns before any state changes.
bool TerminalSession::start_shell(const std::string& folder, int columns, int rows) {
  if (started_) throw std::logic_error("terminal session already started");
  std::string bash = find_on_path("bash");
  if (bash.empty()) return false;
  rows_ = rows;
  tmux({"new-session", "-d", "-s", "main", "-x", std::to_string(columns), "-y",
        std::to_string(rows), "-c", folder,
        "env PS1='$ ' " + shell_word(bash) + " --norc --noprofile -i"});
  started_ = true;
  return true;
}

void TerminalSession::resize(int columns, int rows) {
  rows_ = rows;
  tmux({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TerminalSession::send_keys(std::string_view keys) {
  // With -l tmux types the text as it stands: "Enter" is five letters here, not the key.
  tmux({"send-keys", "-t", "main", "-l", std::string(keys)});
}

bool TerminalSession::wait_for_end(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string status;
  // The status file appearing is the signal; its content is left to exit_status(). The deadline is
  // checked after a failed look, so even a timeout of 0 looks once.
  while (!read_whole(state_dir_ + "/status", status)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool TerminalSession::wait_for_text(std::string_view text, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Each row is searched by itself, so a text that wraps onto the next row is not found. Text
    // already on the screen counts at once.
    for (const auto& row : rows()) {
      if (row.find(text) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int TerminalSession::exit_status() const {
  std::string status;
  // -1 stands for a program that has not ended, or a session without a status file.
  if (!read_whole(state_dir_ + "/status", status)) return -1;
  return std::atoi(status.c_str());
}

std::string TerminalSession::terminal_mode_after_end() const {
  std::string mode;
  read_whole(state_dir_ + "/mode", mode);
  return mode;
}

void TerminalSession::signal_program(int signal_number) {
  // The program is the only child of the pane's shell.
  std::string shell = tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"});
  // Only a pid that really is a child of the pane's shell is signalled (never 0, -1 or init).
  const int shell_pid = std::atoi(shell.c_str());
  if (shell_pid <= 1) {
    ADD_FAILURE() << "no shell in the terminal session";
    return;
  }
  // env replaces itself with the program, so the child found is the program itself. After the
  // program's end the shell has become sleep under the same pid and has no child, so nothing is
  // signalled.
  RunResult children = run(find_on_path("pgrep"), {"-P", std::to_string(shell_pid)}, "/");
  std::stringstream pids(children.output);
  int pid = 0;
  while (pids >> pid) {
    if (pid > 1 && pid != shell_pid) kill(pid, signal_number);
  }
}

std::vector<std::string> TerminalSession::rows() const {
  std::string text =
      tmux({"capture-pane", "-p", "-t", "main", "-S", "0", "-E", std::to_string(rows_ - 1)});
  std::vector<std::string> rows;
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) rows.push_back(line);
  // Makes up missing rows as empty strings, so callers may index up to rows_ - 1 whatever tmux
  // returned.
  rows.resize(rows_);
  return rows;
}

std::string TerminalSession::text_with_colours() const {
  return tmux(
      {"capture-pane", "-p", "-e", "-t", "main", "-S", "0", "-E", std::to_string(rows_ - 1)});
}

int TerminalSession::cursor_row() const {
  // tmux counts from 0, callers from 1.
  return std::atoi(tmux({"display-message", "-p", "-t", "main", "#{cursor_y}"}).c_str()) + 1;
}

int TerminalSession::cursor_column() const {
  return std::atoi(tmux({"display-message", "-p", "-t", "main", "#{cursor_x}"}).c_str()) + 1;
}

}  // namespace testing_support
