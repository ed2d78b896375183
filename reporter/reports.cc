// Placeholder until the report phase is built: does nothing.
#include "reporter/reports.h"

void write_reports(RunState&) {}
