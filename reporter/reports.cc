// The report phase: the selected style shown, then the report files with the summary and the
// listing that the style asks for, the listing in the order of the style's index.
#include "reporter/reports.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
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
  const std::optional<std::string_view> stored = stored_digits(column);
  if (!stored) {
    const std::string number = format_number(count_format, column_value(column));
    return std::copy(number.begin(), number.end(), at);
  }
  std::string_view digits = *stored;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return write_digits(at, count_format, digits);
}

// A text of the line's form: its length known where it is written, so it is copied inline.
template <std::size_t size>
char* write_text(char* at, const char (&text)[size]) {
  std::memcpy(at, text, size - 1);
  return at + size - 1;
}

// Room for a record's listing line, whatever its columns hold.
std::size_t line_room(const PictureRecord& record) {
  return std::max<std::size_t>(record.filename.size(), 9) + 5 + kLongestNumber + 2 +
         kDisplayDateLength + 2 + record.horizontal.size() + record.vertical.size() +
         record.colors.size() + 4 + 2;
}

// The name less its blanks, blank-filled to nine characters.
char* write_name(char* at, std::string_view filename) {
  char* const start = at;
  for (char c : filename)
    if (c != ' ') *at++ = c;
  while (at - start < 9) *at++ = ' ';
  return at;
}

// The line after the name: "GIF  ", the size, two blanks, the date, two blanks, the tag and the
// line end.
char* write_line_rest(char* at, const PictureRecord& record) {
  at = write_text(at, "GIF  ");
  at = write_size(at, record.filesize);
  at = write_text(at, "  ");
  at = write_display_date(at, record.filedate);
  at = write_text(at, "  ");
  at = write_resolution_tag(at, record.horizontal, record.vertical, record.colors);
  return write_text(at, "\r\n");
}

// The order of a style's listing: its index, ascending for a selection above 0; nothing for a
// style without a listing.
struct ListingOrder {
  TableIndex index;
  PictureTable::Direction direction;
};
std::optional<ListingOrder> listing_order(int s) {
  const int m = std::abs(s);
  if (m > 31) return std::nullopt;
  const std::optional<TableIndex> index = kReportStyles[static_cast<std::size_t>(m)].index;
  if (!index) return std::nullopt;
  return ListingOrder{*index,
                      s > 0 ? PictureTable::Direction::forward : PictureTable::Direction::backward};
}

void write_listing(RunState& state, ReportPair& reports, const ListingOrder& order) {
  Console& console = state.console;
  console.new_line();
  console.print("Creating File Listing Line:");
  move_to_status_column(console);
  const ColourCodes pcb_codes = ColourCodes::pcb();
  std::int64_t k = 0;
  // Each file's line made in place in strings that keep their room from line to line, and
  // written whole.
  std::string name, plain, coloured;
  {
    RunningCount count(console);  // its last value shown before DONE takes its place
    state.table.walk(order.index, order.direction, [&](const PictureRecord& record) {
      count.set(++k);
      const int colour = k % 2 == 1 ? kBrightWhite : kLightRed;
      reports.current_colour = state.colour_codes[colour];
      if (record.filename.find('@') == std::string::npos) {
        // Then both files show the same line.
        plain.resize(line_room(record));
        char* at = write_name(plain.data(), record.filename);
        plain.resize(static_cast<std::size_t>(write_line_rest(at, record) - plain.data()));
        reports.report_coloured_text(plain, plain);
        return;
      }
      // Callers see these files: an "@" of an uploader's name is shown, never taken as a code.
      // The plain file carries PCBoard's form, which PCBoard drops for callers without colour.
      name.resize(line_room(record));
      name.resize(static_cast<std::size_t>(write_name(name.data(), record.filename) - name.data()));
      plain.clear();
      append_shown_as_text(plain, name, pcb_codes[colour]);
      coloured.clear();
      append_shown_as_text(coloured, name, reports.current_colour);
      const std::size_t name_end = coloured.size();
      coloured.resize(name_end + line_room(record));
      coloured.resize(static_cast<std::size_t>(write_line_rest(coloured.data() + name_end, record) -
                                               coloured.data()));
      plain.append(coloured, name_end);
      reports.report_coloured_text(plain, coloured);
    });
  }
  show_done(console, "DONE    ");
}

}  // namespace

void read_listing_ahead(RunState& state) {
  if (const std::optional<ListingOrder> order = listing_order(state.settings.report_selection))
    state.table.walk_ahead(order->index, order->direction);
}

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
    if (const std::optional<ListingOrder> order = listing_order(s))
      write_listing(state, reports, *order);
  }
  close_report_files(reports);
  console.new_line();
  console.print_line("Created Report Files PIXTAL and PIXTALG");
}
