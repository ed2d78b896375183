// What a signal from the terminal or the system undoes. An interrupt (Ctrl-C, SIGTERM, SIGHUP)
// ends the program after giving back the terminal's state, removing the temporary file of a
// rewrite in progress and the run's work files, and writing one line that says how it ended; the
// program then ends by the signal itself (its exit status). A stop (Ctrl-Z) gives back the
// terminal's state and stops; when the program goes on (fg) the keyboard's mode is set again and
// the screen is to be drawn again, as after a change of the window's size. The handlers use only
// what they were given beforehand, so they are safe inside a signal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Installs the handlers once; later calls do nothing.
void install_interrupt_handlers();
// Bytes written to standard output when an interrupt ends the program or a stop suspends it
// (terminal reset sequence); empty for none.
void set_interrupt_output(std::string_view bytes);
// The terminal modes of standard input: `original` restored when an interrupt ends the program or
// a stop suspends it, `keys` set again when it goes on (both point to a struct termios that
// outlives its use); nullptr for none.
void set_interrupt_terminal_mode(const void* original, const void* keys);
// A temporary file removed when an interrupt ends the program, from when it is made (added) until
// it is renamed or removed; several may be at once (the two reports).
void add_interrupt_temporary_file(const std::string& host_path);
void remove_interrupt_temporary_file(const std::string& host_path);
// The run's work files (host paths), removed when an interrupt ends the program; none until the
// run holds them. Paths beyond the room kept for them are left, as after a kill.
void set_interrupt_work_files(const std::vector<std::string>& host_paths);
// The program named in the line an interrupt writes: "<program>: stopped by SIGTERM; ...".
void set_interrupt_program(std::string_view program);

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
