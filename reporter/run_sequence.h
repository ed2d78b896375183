// pixtal's main line: the start-up screen, the command line, then every phase in its fixed order,
// the closing cautions and the clean-up.
#pragma once

#include <string_view>

#include "reporter/run_state.h"

// The exit status of a run that found a picture folder missing or unreadable: it annotated what
// it found but kept the reports and lists of the last run. Neither an error it tests for (1) nor
// a fault (255).
constexpr int kMissingFolderStatus = 2;

// The whole run for a command tail; returns the exit status (0 normal end, 1 an error the program
// tests for, kMissingFolderStatus) after the clean-up: work files deleted, the whole screen the
// window, light cyan on black, cursor at row 24 column 1. A checked error of a phase is shown
// here, two empty lines and its two lines in light red with a beep. A Fault passes out of it
// (main turns it into exit status 255 without clean-up).
int run_pixtal(RunState& state, std::string_view command_tail);

// Deletes PIXTAL.$$1, PIXTAL.$$2 and PIXTAL.$$3, then PIXTAL.$$4 and PIXTAL.$$5 (this run's
// PIXTAL.BAD and PIXTAL.DUP until its end puts them in place), each only if it exists, in the work
// folder.
void delete_work_files(const RunState& state);
