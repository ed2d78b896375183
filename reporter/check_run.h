// pixtal --check: the whole run, its reading and checks, with nothing of the board written: the
// console shows nothing, the work files and the lists are made in a private folder, the DIR
// files' new content is compared instead of written, the reports are not written. The report of
// what the run would do goes to standard output.
#pragma once

#include <string>
#include <string_view>

#include "process/standard_output.h"

// The check with its work files in `work_folder` (a private folder, empty). The exit status, as
// diff's: 0 when no DIR file would change, 1 when some would, 2 for trouble.
int check_pixtal(std::string_view command_tail, const std::string& lister_program,
                 const std::string& work_folder, TextOutput& out);

// The whole check as main() runs it: the lister found, a private folder made, the check run in a
// child process with the report on standard output, the folder removed however the child ended
// (exit status 128 + the signal number after an interrupt). A report that cannot be made or
// written is one line on standard error and exit status 2.
int pixtal_check_program(std::string_view command_tail);
