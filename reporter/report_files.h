// The report files PIXTAL and PIXTALG: their heading block, the statistics of the picture table,
// the summary and the page for an empty table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "reporter/report_pair.h"
#include "reporter/run_state.h"

struct ReportStats {
  double picture_count = 0;
  double total_bytes = 0;
  double width_sum = 0;
  double height_sum = 0;
  double colour_sum = 0;
  std::array<double, 7> colour_counts{};
  std::array<double, 4> line_counts{};
  std::array<double, 7> resolution_counts{};
};

// The numeric value of a digits column of a picture record, as basic_value reads it; 0 when there
// are no digits (an all-blank column).
double column_value(std::string_view column);

void open_report_files(ReportPair& reports);
void close_report_files(ReportPair& reports);
// One pass over the table (no index current) with its own progress line.
ReportStats collect_statistics(RunState& state, std::int64_t n);
// Adds one picture to the statistics (H, V, C, B its numeric values).
void count_picture(ReportStats& stats, double h, double v, double c, double b);
void write_heading(RunState& state, ReportPair& reports);
void write_summary(RunState& state, ReportPair& reports, const ReportStats& stats);
void write_empty_report(RunState& state, ReportPair& reports);
