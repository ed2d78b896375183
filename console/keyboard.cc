// Single keys from standard input: a terminal is put in non-canonical mode without echo for the
// keyboard's lifetime, and given back its mode at every end, an interrupt and a stop included.
#include "console/keyboard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "process/fault.h"
#include "process/full_io.h"
#include "process/interrupt.h"

namespace {

constexpr int kNone = -3;
// The bytes of one escape sequence arrive together; a lone Escape key has nothing after it.
constexpr int kSequenceWaitMs = 50;

// The mode the terminal had before, and the keyboard's own; static so the signal handlers can use
// them at any moment.
termios g_original_mode;
termios g_key_mode;

bool is_final_byte(int byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

}  // namespace

Keyboard::Keyboard() {
  if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &g_original_mode) != 0) return;
  g_key_mode = g_original_mode;
  g_key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  g_key_mode.c_cc[VMIN] = 1;
  g_key_mode.c_cc[VTIME] = 0;
  install_interrupt_handlers();
  set_interrupt_terminal_mode(&g_original_mode, &g_key_mode);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &g_key_mode) != 0) {
    set_interrupt_terminal_mode(nullptr, nullptr);
    return;
  }
  terminal_ = true;
}

Keyboard::~Keyboard() {
  if (!terminal_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_original_mode);
  set_interrupt_terminal_mode(nullptr, nullptr);
}

void Keyboard::show_question(std::string_view question) const {
  if (!terminal_ || isatty(STDOUT_FILENO) == 1) return;
  const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  std::string line;
  for (char c : question) line += c >= 0x20 && c < 0x7f ? c : '?';
  line += "\r\n";
  write_all(tty, line);  // a terminal that cannot be written to shows nothing, as before
  close(tty);
}

int Keyboard::read_key() {
  int byte = next_byte(-1);
  if (byte == 0x1b && terminal_) return escape_key();
  return byte;
}

int Keyboard::next_byte(int timeout_ms) {
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) {
      if (wake_call_) wake_call_();
      continue;
    }
    if (ready < 0) system_fault("Cannot wait for", "the keyboard");
    if (ready == 0) return kNone;
    if (input.revents & POLLNVAL) return kEnd;  // closed
    unsigned char byte = 0;
    ssize_t done = read(STDIN_FILENO, &byte, 1);
    if (done == 1) return byte;
    if (done == 0) return kEnd;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    if (errno == EBADF) return kEnd;
    system_fault("Cannot read", "the keyboard");
  }
}

// After an Escape: a control sequence (Escape [ ... final byte, or Escape O and one byte) is one
// extended key read to its end; Escape and a character is that character with Alt.
int Keyboard::escape_key() {
  int second = next_byte(kSequenceWaitMs);
  if (second == kNone || second == kEnd) return 0x1b;
  if (second == 'O') {
    next_byte(kSequenceWaitMs);
    return kExtended;
  }
  if (second != '[') return second >= 0x20 && second < 0x7f ? kAlt + second : kExtended;
  // The Linux console's function keys are Escape [ [ and one letter.
  int byte = next_byte(kSequenceWaitMs);
  if (byte == '[') {
    next_byte(kSequenceWaitMs);
    return kExtended;
  }
  while (byte >= 0 && !is_final_byte(byte)) byte = next_byte(kSequenceWaitMs);
  return kExtended;
}
