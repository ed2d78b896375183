// What a signal from the terminal or the system undoes. An interrupt (Ctrl-C, SIGTERM, SIGHUP)
// ends the program after giving back the terminal's state and removing the temporary file of a
// rewrite in progress. A stop (Ctrl-Z) gives back the terminal's state and stops; when the program
// goes on (fg) the keyboard's mode is set again and the screen is to be drawn again, as after a
// change of the window's size. The handlers use only what they were given beforehand, so they are
// safe inside a signal.
#pragma once

#include <cstddef>
#include <string_view>

// Installs the handlers once; later calls do nothing.
void install_interrupt_handlers();
// Bytes written to standard output when an interrupt ends the program or a stop suspends it
// (terminal reset sequence); empty for none.
void set_interrupt_output(std::string_view bytes);
// The terminal modes of standard input: `original` restored when an interrupt ends the program or
// a stop suspends it, `keys` set again when it goes on (both point to a struct termios that
// outlives its use); nullptr for none.
void set_interrupt_terminal_mode(const void* original, const void* keys);
// A temporary file removed when an interrupt ends the program; nullptr for none.
void set_interrupt_temporary_file(const char* host_path);

// While one lives, an interrupt waits: it ends the program only once the step it guards (the swap
// of a rewritten file and what settles it) is over.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  alignas(16) unsigned char before_[128];  // the signal mask before, as the system keeps it
};

// True once after the program went on after a stop.
bool take_continued();
// True once after the terminal's window changed size.
bool take_resized();
