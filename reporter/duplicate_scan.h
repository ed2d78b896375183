// The duplicate scan: the "F" index walked once; neighbours of the same FILENAME go to PIXTAL.DUP
// and leave the table. Leaves the table open with "F" current for the DIR annotation.
#pragma once

#include "reporter/run_state.h"

void scan_duplicates(RunState& state);
