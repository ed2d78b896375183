// Test support: starting another program directly, without a shell, with its standard output sent
// to a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/host_path.h"
#include "process/find_program.h"

// Runs the program (a path, as find_program gives it) with the arguments, standard input and error
// inherited, standard output on the file (created or emptied through the file system, shown in
// messages as `shown_name`), and waits for its end.
// Returns its exit status (128 + the signal number when a signal ended it). A program that cannot
// be started is a Fault "cannot start <program>: <cause>"; an output file that cannot be created is
// a Fault "cannot create <name>: <cause>".
int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const dos::HostPath& stdout_path, std::string_view shown_name);
