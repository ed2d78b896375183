// The report styles, by the absolute value of the style number: the name the report phase shows
// and the picture table index its listing is sorted by.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "reporter/picture_table.h"

struct ReportStyle {
  std::string_view name;
  std::optional<TableIndex> index;  // nothing for the styles without a listing (0 and 16)
};

extern const std::array<ReportStyle, 32> kReportStyles;
