// Placeholder until the duplicate scan is built: does nothing.
#include "reporter/duplicate_scan.h"

void scan_duplicates(RunState&) {}
