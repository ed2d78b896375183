// The signal handlers and what they undo. Everything a handler needs is copied beforehand into
// fixed buffers; each is written twice over and switched with one store, so a signal never sees a
// half-written one.
#include "process/interrupt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kOutputSize = 1024;
constexpr std::size_t kPathSize = 4096;

char g_output[2][kOutputSize];
std::size_t g_output_length[2];
volatile sig_atomic_t g_output_slot = -1;

// Paths removed by an interrupt, each ended by a NUL, and an empty one after the last.
constexpr std::size_t kPathListSize = 8 * kPathSize;
struct PathList {
  char paths[2][kPathListSize];
  volatile sig_atomic_t slot = -1;
};
PathList g_temporaries;
PathList g_work_files;
// The temporary files as the program keeps them (never read by a handler).
std::vector<std::string>& temporaries() {
  static std::vector<std::string> paths;
  return paths;
}

constexpr std::size_t kProgramSize = 64;
char g_program[kProgramSize] = "";

const void* volatile g_original_mode = nullptr;
const void* volatile g_key_mode = nullptr;
volatile sig_atomic_t g_installed = 0;
std::atomic<bool> g_continued{false};
std::atomic<bool> g_resized{false};

void write_output() {
  int slot = g_output_slot;
  if (slot < 0) return;
  const char* bytes = g_output[slot];
  std::size_t left = g_output_length[slot];
  while (left > 0) {
    ssize_t done = write(STDOUT_FILENO, bytes, left);
    if (done <= 0) break;
    bytes += done;
    left -= static_cast<std::size_t>(done);
  }
}

void set_mode(const void* mode) {
  if (mode != nullptr) tcsetattr(STDIN_FILENO, TCSANOW, static_cast<const termios*>(mode));
}

void write_text(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t done = write(STDOUT_FILENO, text, left);
    if (done <= 0) return;
    text += done;
    left -= static_cast<std::size_t>(done);
  }
}

const char* signal_name(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "Ctrl-C (SIGINT)";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "a signal";
}

void remove_all(const PathList& list) {
  int slot = list.slot;
  if (slot < 0) return;
  for (const char* path = list.paths[slot]; *path != '\0'; path += std::strlen(path) + 1)
    unlink(path);
}

// Written into the buffer a handler is not reading, then switched to with one store.
void publish(PathList& list, const std::vector<std::string>& host_paths) {
  int slot = list.slot == 0 ? 1 : 0;
  std::size_t used = 0;
  for (const std::string& path : host_paths) {
    if (path.empty() || used + path.size() + 2 > kPathListSize) continue;
    std::memcpy(list.paths[slot] + used, path.c_str(), path.size() + 1);
    used += path.size() + 1;
  }
  list.paths[slot][used] = '\0';
  list.slot = slot;
}

// The line of the log: on a terminal below what the reset left, in a transcript after the last
// whole line (the line in progress is not written).
void write_end_line(int signal_number) {
  if (g_program[0] == '\0') return;
  write_text(g_output_slot >= 0 ? "\r\n" : "\n");
  write_text(g_program);
  write_text(": stopped by ");
  write_text(signal_name(signal_number));
  write_text("; every DIR file is whole (its old or its new content)");
  write_text(g_output_slot >= 0 ? "\r\n" : "\n");
}

void on_interrupt(int signal_number) {
  write_output();
  set_mode(g_original_mode);
  remove_all(g_temporaries);
  remove_all(g_work_files);
  write_end_line(signal_number);
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered with its default action once this handler returns
}

void on_stop(int signal_number) {
  int saved_errno = errno;
  write_output();
  set_mode(g_original_mode);
  // Stopped by the default action, here and now; on SIGCONT the handler goes on.
  signal(signal_number, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signal_number);
  sigprocmask(SIG_BLOCK, &stop, nullptr);  // blocked again until this handler returns
  struct sigaction again {};
  again.sa_handler = on_stop;
  again.sa_flags = SA_RESTART;
  sigemptyset(&again.sa_mask);
  sigaction(signal_number, &again, nullptr);
  set_mode(g_key_mode);
  g_continued = true;
  errno = saved_errno;
}

void on_continue(int) {
  g_continued = true;
}

void on_resize(int) {
  g_resized = true;
}

// A signal the caller's shell made us ignore (nohup, a background job) stays ignored. Calls that a
// handler that returns interrupted go on by themselves (SA_RESTART), but for poll(), which the
// keyboard's wait uses to notice.
void handle(int signal_number, void (*handler)(int), const sigset_t& mask) {
  struct sigaction old {};
  if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_interrupt_handlers() {
  if (g_installed) return;
  g_installed = 1;
  sigset_t mask;
  sigemptyset(&mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&mask, signal_number);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) handle(signal_number, on_interrupt, mask);
  handle(SIGTSTP, on_stop, mask);
  sigset_t none;
  sigemptyset(&none);
  handle(SIGCONT, on_continue, none);
  handle(SIGWINCH, on_resize, none);
}

void set_interrupt_output(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kOutputSize) {
    g_output_slot = -1;
    return;
  }
  int slot = g_output_slot == 0 ? 1 : 0;
  std::memcpy(g_output[slot], bytes.data(), bytes.size());
  g_output_length[slot] = bytes.size();
  g_output_slot = slot;
}

void set_interrupt_terminal_mode(const void* original, const void* keys) {
  g_key_mode = nullptr;
  g_original_mode = original;
  g_key_mode = keys;
}

void add_interrupt_temporary_file(const std::string& host_path) {
  temporaries().push_back(host_path);
  publish(g_temporaries, temporaries());
}

void remove_interrupt_temporary_file(const std::string& host_path) {
  std::vector<std::string>& paths = temporaries();
  auto it = std::find(paths.begin(), paths.end(), host_path);
  if (it == paths.end()) return;
  paths.erase(it);
  publish(g_temporaries, paths);
}

void set_interrupt_work_files(const std::vector<std::string>& host_paths) {
  publish(g_work_files, host_paths);
}

void set_interrupt_program(std::string_view program) {
  // Set once, before any signal can want it.
  std::size_t length = std::min(program.size(), kProgramSize - 1);
  std::memcpy(g_program, program.data(), length);
  g_program[length] = '\0';
}

InterruptsHeld::InterruptsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof(before_));
  sigset_t held;
  sigemptyset(&held);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal_number);
  sigprocmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(before_));
}

InterruptsHeld::~InterruptsHeld() {
  sigprocmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(before_), nullptr);
}

bool take_continued() {
  return g_continued.exchange(false);
}

bool take_resized() {
  return g_resized.exchange(false);
}
