// The GIF directory scan: pixlst's listing of one directory in PIXTAL.$$1, read back by fixed
// columns into the picture table, with the files that are not GIFs appended to PIXTAL.BAD.
#include "reporter/directory_scan.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "common/fault.h"
#include "common/run_program.h"
#include "common/text_files.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"

namespace {

constexpr std::string_view kListingFile = "PIXTAL.$$1";
constexpr std::string_view kBadList = "PIXTAL.BAD";
constexpr std::int64_t kLargestDropped = 511;  // bytes: smaller GIFs are not loaded

// Columns first to last (counted from 1) of the line; what the line does not reach is absent.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

// The text without its leading and trailing blanks, as a view of it: a listing line is taken
// apart for every picture.
std::string_view trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void upper_case(std::string& line) {
  for (char& c : line)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

bool contains(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// The name field without its trailing blanks.
std::string name_field(std::string_view line) {
  return trim_right(columns(line, 1, 12));
}

// The file name less its last four characters (".GIF").
std::string base_name(std::string_view name) {
  return std::string(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
}

// The value of the leading digits, as BASIC's VAL reads a number; 0 without digits.
std::int64_t numeric_value(std::string_view text) {
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void read_or_fault(dos::LineReader& reader, std::string& line) {
  if (!reader.read_line(line))
    fault("input past end of " + std::string(kListingFile) +
          " (the listing of pixlst is incomplete)");
  upper_case(line);
}

void list_bad_file(RunState& state, std::string_view name) {
  dos::FileWriter bad;
  bad.open(kBadList, dos::FileWriter::Mode::append);
  bad.write_line(left_column(base_name(name), 9) + "GIF");
  bad.close();
  ++state.bad_count;
}

void handle_listing_line(RunState& state, std::string_view line) {
  if (contains(line, "-NOT A GIF")) {
    list_bad_file(state, name_field(line));
    return;
  }
  // A file that pixlst could not open is neither loaded nor listed.
  if (contains(line, "COULDN'T OPEN")) return;
  PictureRecord record = record_from_listing_line(line);
  if (numeric_value(trim(record.filesize)) > kLargestDropped) {
    state.table.insert(record);
    state.any_valid = true;
  }
}

}  // namespace

PictureRecord record_from_listing_line(std::string_view line) {
  PictureRecord record;
  std::string_view name = columns(line, 1, 12);
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  record.filename = left_column(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0), 8);
  record.filesize = right_column(trimmed(columns(line, 48, 56)), 8);
  record.filedate = left_column(to_sortable_date(columns(line, 59, 67)), 8);
  // "640 X 480 X 256": width before the first X, height before the next, colours after it.
  std::string_view resolution = trimmed(columns(line, 19, 36));
  std::size_t first_x = resolution.find('X');
  std::string_view rest;
  std::string_view width = resolution;
  if (first_x != std::string_view::npos) {
    width = resolution.substr(0, first_x);
    rest = resolution.substr(first_x + 1);
  }
  std::string_view after_width = trimmed(rest);
  std::size_t second_x = after_width.find('X');
  std::string_view height = after_width;
  std::string_view colours;
  if (second_x != std::string_view::npos) {
    height = after_width.substr(0, second_x);
    colours = after_width.substr(second_x + 1);
  }
  record.horizontal = right_column(remove_blanks(width), 4);
  record.vertical = right_column(remove_blanks(height), 4);
  record.colors = right_column(remove_blanks(colours), 4);
  return record;
}

void scan_gif_directory(RunState& state, const std::string& entry) {
  Console& console = state.console;
  console.new_line();
  console.print("Analyzing GIF directory " + entry + ": ");
  move_to_status_column(console);
  // No shell: pixlst gets the template as its one argument, the entry's outer blanks removed.
  run_program(state.lister_program, {trim(entry) + "\\*.gif"}, kListingFile);
  console.print_line("DONE");
  console.print("     Adding files to database:");
  move_to_status_column(console);

  dos::LineReader listing;
  listing.open_or_fault(kListingFile);
  std::string line;
  read_or_fault(listing, line);
  // The lister's line for a template that matched nothing begins with ERROR. Only its start is
  // looked at: the heading line repeats the template, and a folder named ERRORS holds pictures.
  if (line.rfind("ERROR", 0) == 0) {
    console.print_line("No GIFs!");
    listing.close();
    return;
  }
  read_or_fault(listing, line);  // the column heading
  state.table.open_table();
  // pixlst ends its file lines with an empty line, so its count line is never read.
  while (!listing.at_end()) {
    read_or_fault(listing, line);
    if (line.empty()) break;
    handle_listing_line(state, line);
  }
  state.table.close_table();
  console.print_line("DONE");
  listing.close();
}
