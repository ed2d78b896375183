// The statistics of the report's summary, gathered as the picture table is filled: every picture
// added counts, every one removed again (the duplicates) is taken back out.
#pragma once

#include <array>

#include "reporter/picture_table.h"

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

// Counts the picture of a record (weight 1) or takes it back out (weight -1). Every count and sum
// is of whole numbers, so the result does not depend on the order (below 2^53 each).
void count_record(ReportStats& stats, const PictureRecord& record, double weight);
