// The report phase: the style shown, the report files written with summary and listing as the
// style asks, in the order of the style's index.
#pragma once

#include "reporter/run_state.h"

void write_reports(RunState& state);
