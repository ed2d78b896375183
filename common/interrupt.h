// What an interrupt (Ctrl-C, SIGTERM, SIGHUP) undoes before the program ends: the terminal's
// state and the temporary file of a rewrite in progress. The handler uses only what it was given
// beforehand, so it is safe inside a signal.
#pragma once

#include <string_view>

// Installs the handlers once; later calls do nothing.
void install_interrupt_handlers();
// Bytes written to standard output when an interrupt ends the program (terminal reset sequence);
// empty for none.
void set_interrupt_output(std::string_view bytes);
// Restores this terminal mode of standard input when an interrupt ends the program (the keyboard's
// original mode); nullptr for none. `mode` points to a struct termios that outlives its use.
void set_interrupt_terminal_mode(const void* mode);
// A temporary file removed when an interrupt ends the program; nullptr for none.
void set_interrupt_temporary_file(const char* host_path);
