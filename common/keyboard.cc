// Single keys from standard input: a terminal is put in non-canonical mode without echo for the
// keyboard's lifetime, and given back its mode at every end, an interrupt included.
#include "common/keyboard.h"

#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "common/fault.h"
#include "common/interrupt.h"

namespace {

// The mode the terminal had before; static so the interrupt handler can use it at any moment.
termios g_original_mode;

}  // namespace

Keyboard::Keyboard() {
  if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &g_original_mode) != 0) return;
  termios mode = g_original_mode;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  install_interrupt_handlers();
  set_interrupt_terminal_mode(&g_original_mode);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) {
    set_interrupt_terminal_mode(nullptr);
    return;
  }
  terminal_ = true;
}

Keyboard::~Keyboard() {
  if (!terminal_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_original_mode);
  set_interrupt_terminal_mode(nullptr);
}

int Keyboard::read_key() {
  for (;;) {
    if (terminal_) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      int ready = poll(&input, 1, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) system_fault("Cannot wait for", "the keyboard");
    }
    unsigned char byte = 0;
    ssize_t done = read(STDIN_FILENO, &byte, 1);
    if (done == 1) return byte;
    if (done == 0) return kEnd;
    if (errno == EINTR || errno == EAGAIN) continue;
    system_fault("Cannot read", "the keyboard");
  }
}
