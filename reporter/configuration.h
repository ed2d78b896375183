// The two configuration files: the first (seven settings and the GIF directories) and the second
// (the DIR files). Every check ends the run through fatal_error with its own message.
#pragma once

#include "reporter/run_state.h"

// Reads and checks the first configuration file and checks the DIR files of the second one.
void read_configuration(RunState& state);
// The report selection must lie from -31 to 31; -16 becomes 16.
void check_report_selection(RunState& state);


