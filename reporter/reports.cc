// The report phase: the selected style shown, then the report files with the summary and the
// listing that the style asks for, the listing in the order of the style's index.
#include "reporter/reports.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/resolution_tag.h"
#include "process/fault.h"
#include "reporter/colour_codes.h"
#include "reporter/pcboard_text.h"
#include "reporter/report_files.h"
#include "reporter/report_pair.h"
#include "reporter/report_styles.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"

namespace {

constexpr int kLightRed = 12;
constexpr int kBrightWhite = 15;

// The size of a record through the report's number field, at `at` (room for kLongestNumber). A
// column as the scan stores it, blanks and then up to 15 digits, is grouped as it stands; any
// other goes by its value.
char* write_size(char* at, std::string_view column) {
  std::size_t k = 0;
  while (k < column.size() && column[k] == ' ') ++k;
  const std::size_t first_digit = k;
  while (k < column.size() && column[k] >= '0' && column[k] <= '9') ++k;
  if (k != column.size() || k == first_digit || k - first_digit > 15) {
    const std::string number = format_number(count_format, column_value(column));
    return std::copy(number.begin(), number.end(), at);
  }
  std::string_view digits = column.substr(first_digit);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return write_digits(at, count_format, digits);
}

char* write_text(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

void write_listing(RunState& state, ReportPair& reports, int s) {
  const int m = std::abs(s);
  Console& console = state.console;
  const TableIndex index = *kReportStyles[static_cast<std::size_t>(m)].index;
  console.new_line();
  console.print("Creating File Listing Line:");
  move_to_status_column(console);
  const ColourCodes pcb_codes = ColourCodes::pcb();
  std::int64_t k = 0;
  const auto direction =
      s > 0 ? PictureTable::Direction::forward : PictureTable::Direction::backward;
  // Each file's line made in strings that keep their room from line to line, and written whole.
  std::string name, rest, tag, plain, coloured;
  {
    RunningCount count(console);  // its last value shown before DONE takes its place
    state.table.walk(index, direction, [&](const PictureRecord& record) {
      count.set(++k);
      const int colour = k % 2 == 1 ? kBrightWhite : kLightRed;
      reports.current_colour = state.colour_codes[colour];

      // The name less its blanks, at least nine characters.
      name.assign(std::max<std::size_t>(record.filename.size(), 9), ' ');
      std::size_t length = 0;
      for (char c : record.filename)
        if (c != ' ') name[length++] = c;
      if (length > 9) name.resize(length);
      resolution_tag(tag, record.horizontal, record.vertical, record.colors);
      // "GIF  ", the size, two blanks, the date, two blanks, the tag and the line end, made in
      // place in room for the longest of each.
      rest.resize(5 + kLongestNumber + 2 + kDisplayDateLength + 2 + tag.size() + 2);
      char* at = write_text(rest.data(), "GIF  ");
      at = write_size(at, record.filesize);
      at = write_text(at, "  ");
      at = write_display_date(at, record.filedate);
      at = write_text(at, "  ");
      at = write_text(at, tag);
      at = write_text(at, "\r\n");
      rest.resize(static_cast<std::size_t>(at - rest.data()));
      // Callers see these files: an "@" of an uploader's name is shown, never taken as a code. The
      // plain file carries PCBoard's form, which PCBoard drops for callers without colour.
      plain.clear();
      append_shown_as_text(plain, name, pcb_codes[colour]);
      plain += rest;
      if (name.find('@') == std::string::npos) {  // then both files show the same line
        reports.report_coloured_text(plain, plain);
        return;
      }
      coloured.clear();
      append_shown_as_text(coloured, name, reports.current_colour);
      coloured += rest;
      reports.report_coloured_text(plain, coloured);
    });
  }
  show_done(console, "DONE    ");
}

}  // namespace

void write_reports(RunState& state) {
  const int s = state.settings.report_selection;
  const int m = std::abs(s);
  // Checked with the configuration; the style table has no row beyond.
  if (m > 31) fault("report selection " + std::to_string(s) + " reached the report phase");
  Console& console = state.console;

  console.print("Report Style Selected: ");
  console.print(kReportStyles[static_cast<std::size_t>(m)].name);
  if (s == 0) return;
  // -16 is made 16 before this phase; either way style 16 has no direction.
  if (m == 16) {
    console.new_line();
  } else {
    console.print_line(s > 0 ? " Ascending" : " Descending");
  }

  ReportPair reports;
  open_report_files(reports);
  const std::int64_t n = state.table.count();
  if (n == 0) {
    if (m != 16) write_empty_report(state, reports);
  } else {
    if (m <= 16) {
      const ReportStats stats = collect_statistics(state, n);
      write_summary(state, reports, stats);
    }
    if (m != 16) write_listing(state, reports, s);
  }
  close_report_files(reports);
  console.new_line();
  console.print_line("Created Report Files PIXTAL and PIXTALG");
}
