// The duplicate scan: the table walked once in name order; neighbours of the same FILENAME go to
// PIXTAL.DUP and leave the table. Its two screen lines, each ended with DONE.
#pragma once

#include "reporter/run_state.h"

void scan_duplicates(RunState& state);
