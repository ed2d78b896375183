// The one line that reports a fault, and the end of a run with its console: the current line
// ended, then "<program>: <message>" in light red; where the screen cannot be written, the line
// goes to standard error instead, so a fault is never lost and never ends in an abort.
#pragma once

#include <string_view>

#include "console/console.h"

void show_fault(Console& console, std::string_view program, std::string_view message);

// Restores the console and gives the exit status: `status`, or 255 when the screen could not be
// written, which is then reported on standard error unless a fault line was shown already
// (`fault_shown`).
int end_console(Console& console, std::string_view program, int status, bool fault_shown);
