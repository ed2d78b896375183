// The interrupt handlers and what they undo. Everything the handler needs is copied beforehand into
// fixed buffers; each is written twice over and switched with one store, so a signal never sees a
// half-written one.
#include "common/interrupt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr std::size_t kOutputSize = 256;
constexpr std::size_t kPathSize = 4096;

char g_output[2][kOutputSize];
std::size_t g_output_length[2];
volatile sig_atomic_t g_output_slot = -1;

char g_path[2][kPathSize];
volatile sig_atomic_t g_path_slot = -1;

const void* volatile g_terminal_mode = nullptr;
volatile sig_atomic_t g_installed = 0;

void on_interrupt(int signal_number) {
  int slot = g_output_slot;
  if (slot >= 0) {
    const char* bytes = g_output[slot];
    std::size_t left = g_output_length[slot];
    while (left > 0) {
      ssize_t done = write(STDOUT_FILENO, bytes, left);
      if (done <= 0) break;
      bytes += done;
      left -= static_cast<std::size_t>(done);
    }
  }
  const void* mode = g_terminal_mode;
  if (mode != nullptr) tcsetattr(STDIN_FILENO, TCSANOW, static_cast<const termios*>(mode));
  slot = g_path_slot;
  if (slot >= 0) unlink(g_path[slot]);
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered with its default action once this handler returns
}

}  // namespace

void install_interrupt_handlers() {
  if (g_installed) return;
  g_installed = 1;
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal the caller's shell made us ignore (nohup, a background job) stays ignored.
    if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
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

void set_interrupt_terminal_mode(const void* mode) {
  g_terminal_mode = mode;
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
