// The report files: their heading block, the statistics of the picture table, the summary
// and the page for an empty table.
#include "reporter/report_files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "process/fault.h"
#include "reporter/basic_value.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"

namespace {

// These five numbers from 9 to 12 and 14, with 15 for the rules, are indexes into
// `state.colour_codes`. The text found there goes in front of a line in the colour file; with the
// PCB codes, index 11 gives `@X0B`.
constexpr int kLightBlue = 9;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;

// One label for each value `colour_bucket` returns, in the same order, because write_summary pairs
// label i with count i. Moving a label without its bucket would print counts under the wrong
// heading.
constexpr std::string_view kColourLabels[] = {
    "  8- Color GIFs:", "  16 Color GIFs:", "  32 Color GIFs:", "  64 Color GIFs:",
    " 128 Color GIFs:", " 256 Color GIFs:", ">256 Color GIFs:",
};
// Paired by index with the result of `line_bucket`, like the colour labels.
constexpr std::string_view kLineLabels[] = {
    "   1-400 Lines:",
    " 401-500 Lines:",
    " 501-600 Lines:",
    "Over 600 Lines:",
};

// A 256-colour resolution counts when the height and the width lie within 5 pixels of it.
struct Resolution {
  // Both bounds are inclusive. The height (v) comes before the width (h) here, while the label
  // names the width first: 320 x 200 is stored as 195-205, then 315-325.
  double low_v, high_v, low_h, high_h;
  std::string_view label;
};
// The position of an entry is also its index in `resolution_counts`. No two entries overlap, so a
// picture matches one at most and the order decides nothing but the printed order.
constexpr Resolution kResolutions[] = {
    {195, 205, 315, 325, " 320 x 200 x 256:"}, {235, 245, 315, 325, " 320 x 240 x 256:"},
    {395, 405, 315, 325, " 320 x 400 x 256:"}, {395, 405, 635, 645, " 640 x 400 x 256:"},
    {475, 485, 635, 645, " 640 x 480 x 256:"}, {507, 517, 507, 517, " 512 x 512 x 256:"},
    {595, 605, 795, 805, " 800 x 600 x 256:"},
};

// The last bucket takes whatever no range holds: counts above 256, but also 0, which is what a
// blank colour column gives.
int colour_bucket(double c) {
  if (c >= 1 && c <= 8) return 0;
  if (c >= 9 && c <= 16) return 1;
  if (c >= 17 && c <= 32) return 2;
  if (c >= 33 && c <= 64) return 3;
  if (c >= 65 && c <= 128) return 4;
  if (c >= 129 && c <= 256) return 5;
  return 6;
}

// A height of 0 falls through to the last bucket, together with the heights over 600.
int line_bucket(double v) {
  if (v >= 1 && v <= 400) return 0;
  if (v >= 401 && v <= 500) return 1;
  if (v >= 501 && v <= 600) return 2;
  return 3;
}

// k = (80 - length) / 2 blanks, rounded down; a text of 80 characters or more gets none.
std::string report_centred(std::string_view text) {
  // The length is compared first because the subtraction is unsigned: for 81 characters, 80 - 81
  // would wrap to a huge number of blanks.
  const std::size_t blanks = text.size() < 80 ? (80 - text.size()) / 2 : 0;
  return std::string(blanks, ' ') + std::string(text);
}

// One blank and 78 rule characters make a line of 79, one short of the width used for centring.
std::string rule_line(const RunSettings& settings) {
  const char rule = settings.line_style == LineStyle::ascii ? '=' : '\xC4';
  return " " + std::string(78, rule);
}

std::string created_line(const RunState& state) {
  // The time comes from the run's clock and not from the system, so a fixed clock gives the same
  // heading on every run.
  const std::time_t now = state.clock();
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) fault("the clock gives a time that has no local date");
  char text[64];
  // `tm_mon` counts from 0 and `tm_year` from 1900, so May 1990 arrives as 4 and 90 and is printed
  // as 05 and 1990.
  std::snprintf(text, sizeof text, "Created %02d-%02d-%04d at %02d:%02d:%02d", local->tm_mon + 1,
                local->tm_mday, local->tm_year + 1900, local->tm_hour, local->tm_min,
                local->tm_sec);
  return text;
}

// An average rounded down, as digits without blanks.
std::string average(double sum, double n) {
  char text[64];
  // `%.0f` rounds to the nearest whole number by itself, so the floor must come first: 2003 / 2 =
  // 1001.5 would otherwise print as 1002.
  std::snprintf(text, sizeof text, "%.0f", std::floor(sum / n));
  return text;
}

}  // namespace

double column_value(std::string_view column) {
  // A column as the scan stores it, blanks and then up to 15 digits, read directly; any other as
  // VAL reads it. The same value either way: it runs for every picture.
  std::size_t k = 0;
  while (k < column.size() && column[k] == ' ') ++k;
  // Fifteen digits stay below 2^53, so the conversion to double at the end is exact. Empty,
  // all-blank and longer columns take the slower path.
  if (k == column.size() || column.size() - k > 15) return basic_value(column).value_or(0);
  std::uint64_t n = 0;
  for (; k < column.size(); ++k) {
    const char c = column[k];
    // One character that is no digit drops the sum so far and has the whole column read again: "
    // 12a" gives 12 and "  -5" gives -5.
    if (c < '0' || c > '9') return basic_value(column).value_or(0);
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return static_cast<double>(n);
}

void open_report_files(ReportPair& reports) {
  reports.open("PIXTAL", "PIXTALG");
}

void close_report_files(ReportPair& reports) {
  reports.close();
}

// A weight of -1 cancels an earlier call only when it comes with the same four values.
// `picture_count` is not touched here; collect_statistics sets it.
void count_picture(ReportStats& stats, double h, double v, double c, double b, double weight) {
  stats.total_bytes += weight * b;
  stats.width_sum += weight * h;
  stats.height_sum += weight * v;
  stats.colour_sum += weight * c;
  stats.line_counts[line_bucket(v)] += weight;
  stats.colour_counts[colour_bucket(c)] += weight;
  // Exactly 256 is required: a picture of 255 colours shares the 129-256 bucket but gets no
  // resolution count.
  if (c != 256) return;
  for (std::size_t i = 0; i < std::size(kResolutions); ++i) {
    const Resolution& r = kResolutions[i];
    if (v >= r.low_v && v <= r.high_v && h >= r.low_h && h <= r.high_h) {
      stats.resolution_counts[i] += weight;
      return;
    }
  }
}

void count_record(ReportStats& stats, const PictureRecord& record, double weight) {
  count_picture(stats, column_value(record.horizontal), column_value(record.vertical),
                column_value(record.colors), column_value(record.filesize), weight);
}

ReportStats collect_statistics(RunState& state, std::int64_t n) {
  Console& console = state.console;
  console.new_line();
  console.print("Analyzing GIF database line:");
  move_to_status_column(console);
  // The count reaches n at once: the pictures were counted as they went into the table.
  show_count(console, n);
  show_done(console, "DONE     ");
  // The copy takes the count, so `state.stats` keeps its own value. n is used as given and must
  // match the pictures still in the table.
  ReportStats stats = state.stats;
  stats.picture_count = static_cast<double>(n);
  return stats;
}

// Writes six lines, and the reports must be open. Each colour is set before its line because
// report_line reads `current_colour` as it writes; bright white is still set on return.
void write_heading(RunState& state, ReportPair& reports) {
  const ColourCodes& codes = state.colour_codes;
  reports.current_colour = codes[kLightCyan];
  reports.report_line(report_centred(state.settings.report_title));
  reports.report_blank_line();
  reports.current_colour = codes[kLightRed];
  reports.report_line(report_centred(state.settings.report_subtitle));
  reports.report_blank_line();
  reports.current_colour = codes[kLightBlue];
  reports.report_line(report_centred(created_line(state)));
  reports.current_colour = codes[kBrightWhite];
  reports.report_line(rule_line(state.settings));
}

void write_summary(RunState& state, ReportPair& reports, const ReportStats& stats) {
  const ColourCodes& codes = state.colour_codes;
  write_heading(state, reports);
  reports.report_blank_line();

  reports.current_colour = codes[kLightGreen];
  reports.report_listing_line("TOTAL VALID GIF FILES", stats.picture_count);
  reports.report_blank_line();
  reports.report_listing_line("TOTAL VALID GIF BYTES:", stats.total_bytes);
  reports.report_blank_line();
  reports.report_line("     GIF COLOR DISTRIBUTION");
  reports.current_colour = codes[kYellow];
  for (std::size_t i = 0; i < stats.colour_counts.size(); ++i) {
    reports.report_summary_line(kColourLabels[i], stats.colour_counts[i]);
  }
  reports.report_blank_line();

  reports.current_colour = codes[kLightGreen];
  reports.report_line("     VERTICAL RESOLUTION DISTRIBUTION");
  reports.current_colour = codes[kYellow];
  for (std::size_t i = 0; i < stats.line_counts.size(); ++i) {
    reports.report_summary_line(kLineLabels[i], stats.line_counts[i]);
  }
  reports.report_blank_line();

  reports.current_colour = codes[kLightGreen];
  reports.report_line("     SPECIFIC RESOLUTIONS (+/- 5 PIXELS)");
  reports.current_colour = codes[kYellow];
  for (std::size_t i = 0; i < stats.resolution_counts.size(); ++i) {
    reports.report_summary_line(kResolutions[i].label, stats.resolution_counts[i]);
  }

  // The averages divide by this count, so at least one picture is needed; an empty table has its
  // own page in write_empty_report.
  const double n = stats.picture_count;
  const std::string average_line =
      "AVERAGE GIF IS [" + average(stats.width_sum, n) + "x" + average(stats.height_sum, n) + "x" +
      average(stats.colour_sum, n) + "] and " + average(stats.total_bytes, n) + " BYTES";
  reports.report_blank_line();
  reports.current_colour = codes[kLightCyan];
  reports.report_line(report_centred(average_line));
  reports.current_colour = codes[kBrightWhite];
  reports.report_line(rule_line(state.settings));
  reports.report_blank_line();
}

// Takes no statistics and computes no average, so a count of zero never becomes a divisor.
void write_empty_report(RunState& state, ReportPair& reports) {
  const ColourCodes& codes = state.colour_codes;
  write_heading(state, reports);
  reports.report_blank_line();
  reports.current_colour = codes[kLightGreen];
  reports.report_line("            NO GIF FILES ARE CURRENTLY AVAILABLE FOR THIS REPORT");
  reports.report_blank_line();
  reports.current_colour = codes[kBrightWhite];
  reports.report_line(rule_line(state.settings));
}
