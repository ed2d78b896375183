// Starting a program with a given standard output, and the exit status a wait gives: what
// running a program to a file and reading its output on a pipe share.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts `program` with `arguments` and the descriptor `output` as its standard output, its pid
// into `child`; 0, or the error number of a start that failed.
int start_program(const std::string& program, const std::vector<std::string>& arguments, int output,
                  pid_t& child);

// The exit status of a wait status: an end by a signal is 128 and the signal's number.
int exit_status(int wait_status);
