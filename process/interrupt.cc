// The signal handlers and what they undo. Everything a handler needs is copied beforehand into
// fixed buffers; each is written twice over and switched with one store, so a signal never sees a
// half-written one.
#include "process/interrupt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kOutputSize = 1024;
constexpr std::size_t kPathSize = 4096;

char g_output[2][kOutputSize];
std::size_t g_output_length[2];
volatile sig_atomic_t g_output_slot = -1;

char g_path[2][kPathSize];
volatile sig_atomic_t g_path_slot = -1;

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

void on_interrupt(int signal_number) {
  write_output();
  set_mode(g_original_mode);
  int slot = g_path_slot;
  if (slot >= 0) unlink(g_path[slot]);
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

void set_interrupt_temporary_file(const char* host_path) {
  std::size_t length = host_path == nullptr ? 0 : std::strlen(host_path);
  // A path too long for the buffer cannot be removed from the handler; it is left, as after a kill.
  if (length == 0 || length >= kPathSize) {
    g_path_slot = -1;
    return;
  }
  int slot = g_path_slot == 0 ? 1 : 0;
  std::memcpy(g_path[slot], host_path, length + 1);
  g_path_slot = slot;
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
