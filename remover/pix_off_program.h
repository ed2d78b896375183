// pix-off as a whole program: the console on standard output, the keyboard, the run, and the
// fault line; gives the exit status. main() calls it; tests call it in a child process to run the
// program over a file system of their own.
#pragma once

#include <string_view>

// The command tail names the configuration file (its folder already entered).
int pix_off_program(std::string_view command_tail);
