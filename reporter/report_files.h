// The report files PIXTAL and PIXTALG: their heading block, the statistics of the picture table,
// the summary and the page for an empty table.
#pragma once

#include <cstdint>
#include <string_view>

#include "reporter/report_pair.h"
#include "reporter/report_stats.h"
#include "reporter/run_state.h"

// The numeric value of a digits column of a picture record, as basic_value reads it; 0 when there
// are no digits (an all-blank column).
double column_value(std::string_view column);

void open_report_files(ReportPair& reports);
void close_report_files(ReportPair& reports);
// The statistics of the n pictures in the table, as gathered while it was filled, with the
// progress line of their pass.
ReportStats collect_statistics(RunState& state, std::int64_t n);
// Adds one picture to the statistics (H, V, C, B its numeric values), or with weight -1 takes it
// out again.
void count_picture(ReportStats& stats, double h, double v, double c, double b, double weight = 1);
void write_heading(RunState& state, ReportPair& reports);
void write_summary(RunState& state, ReportPair& reports, const ReportStats& stats);
void write_empty_report(RunState& state, ReportPair& reports);
