// Starting another program directly, without a shell, with its standard output sent to a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program to start: first beside the running executable, then on PATH; empty when not found.
std::string find_program(std::string_view name);

// Runs the program with the arguments, standard output on the DOS-named file (created or
// emptied), and waits for its end. Returns its exit status. A program that cannot be started is a
// Fault that says so.
int run_program(const std::string& program, const std::vector<std::string>& arguments,
                std::string_view stdout_dos_name);
