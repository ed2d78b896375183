// The report phase: the selected style shown, then the report files with the summary and the
// listing that the style asks for, the listing in the order of the style's index.
#include "reporter/reports.h"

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
#include "text/blanks.h"

namespace {

constexpr int kLightRed = 12;
constexpr int kBrightWhite = 15;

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
  // Each file's line made in one string that keeps its room from line to line, and written whole.
  std::string plain, coloured, rest;
  state.table.walk(index, direction, [&](const PictureRecord& record) {
    show_count(console, ++k);
    const int colour = k % 2 == 1 ? kBrightWhite : kLightRed;
    reports.current_colour = state.colour_codes[colour];

    std::string name = remove_blanks(record.filename);
    if (name.size() < 9) name.resize(9, ' ');
    rest.assign("GIF  ");
    rest += format_number(count_format, column_value(record.filesize));
    rest += "  ";
    rest += to_display_date(record.filedate);
    rest += "  ";
    rest += resolution_tag(record.horizontal, record.vertical, record.colors);
    rest += "\r\n";
    // Callers see these files: an "@" of an uploader's name is shown, never taken as a code. The
    // plain file carries PCBoard's form, which PCBoard drops for callers without colour.
    plain.clear();
    append_shown_as_text(plain, name, pcb_codes[colour]);
    plain += rest;
    coloured.clear();
    append_shown_as_text(coloured, name, reports.current_colour);
    coloured += rest;
    reports.report_coloured_text(plain, coloured);
  });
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
