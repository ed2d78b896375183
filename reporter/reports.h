// The report phase: the style shown, the report files written with summary and listing as the
// style asks, in the order of the style's index.
#pragma once

#include "reporter/run_state.h"

void write_reports(RunState& state);

// The listing's records are read from the table ahead, while the run does other work, when the
// style lists the pictures.
void read_listing_ahead(RunState& state);
