// The report files PIXTAL and PIXTALG: their heading block, the statistics of the picture table,
// the summary and the page for an empty table.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "reporter/report_pair.h"
#include "reporter/report_stats.h"
#include "reporter/run_state.h"

// The numeric value of a digits column of a picture record, as basic_value reads it; 0 when there
// are no digits (an all-blank column).
double column_value(std::string_view column);
// The digits of a column as the scan stores it, blanks and then 1 to 15 digits; nothing for any
// other column. Inline: it runs for every column of every picture.
inline std::optional<std::string_view> stored_digits(std::string_view column) {
  std::size_t k = 0;
  // Eight blanks at a time: the size column is mostly blanks.
  while (column.size() - k >= 8 && std::memcmp(column.data() + k, "        ", 8) == 0) k += 8;
  while (k < column.size() && column[k] == ' ') ++k;
  const std::size_t first = k;
  while (k < column.size() && column[k] >= '0' && column[k] <= '9') ++k;
  if (k != column.size() || k == first || k - first > 15) return std::nullopt;
  return column.substr(first);
}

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
