// The two configuration files: the first (seven settings and the GIF directories) and the second
// (the DIR files), and the command line that names the first. Every check that fails throws a
// CheckedError with its own message; nothing here ends the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reporter/run_state.h"

// The configuration file name of the command tail (blanks at both ends removed, upper-cased) into
// `settings.config_name`: it must be of DOS form and exist.
void check_command_line(RunSettings& settings, std::string_view command_tail);
// Reads and checks the first configuration file and checks the DIR files of the second one. The
// report selection is checked here, once, with the other settings, before anything is changed: it
// must lie from -31 to 31; -16 becomes 16.
void read_configuration(RunState& state);

// The DIR file names of the second configuration file, as both of its readings take them: up to
// the first line that is empty once its trailing blanks are removed, each name without its
// trailing blanks and upper-cased, a byte-order mark at the start of the file skipped. A file that
// cannot be opened is a Fault.
std::vector<std::string> read_dir_names(const std::string& list_name);
