// The GIF directory scan: pixlst's listing of one directory in PIXTAL.$$1, read back line by line
// into the picture table (every value whole, wherever a wide number moved it), with the files
// that are not GIFs or are damaged appended to PIXTAL.BAD.
#include "reporter/directory_scan.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/dos_files.h"
#include "common/fault.h"
#include "common/run_program.h"
#include "common/text_files.h"
#include "reporter/picture_folder.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"

namespace {

constexpr std::string_view kListingFile = "PIXTAL.$$1";
constexpr std::string_view kBadList = "PIXTAL.BAD";
constexpr std::uint64_t kLargestDropped = 511;  // bytes: smaller GIFs are not loaded

// Columns first to last (counted from 1) of the line; what the line does not reach is absent.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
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

// The value of the leading digits, as BASIC's VAL reads a number; 0 without digits, the largest
// value for digits beyond it.
std::uint64_t numeric_value(std::string_view text) {
  std::uint64_t value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec ==
      std::errc::result_out_of_range)
    return UINT64_MAX;
  return value;
}

// The blank-separated words of a text.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    found.push_back(text.substr(at, end - at));
    at = end;
  }
  return found;
}

bool is_number(std::string_view word, std::size_t most_digits) {
  if (word.empty() || word.size() > most_digits) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

// "NN/NN/NN" or "NN:NN:NN".
bool is_stamp(std::string_view word, char separator) {
  if (word.size() != 8) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    bool digit = word[i] >= '0' && word[i] <= '9';
    if (i % 3 == 2 ? word[i] != separator : !digit) return false;
  }
  return true;
}

// True when the line begins with a file name: one word in columns 1 to 12, blanks up to 14.
bool names_a_file(std::string_view line) {
  const std::string name = name_field(line);
  return !name.empty() && name.find(' ') == std::string::npos &&
         trim(columns(line, 13, 14)).empty();
}

void read_or_fault(dos::LineReader& reader, std::string& line) {
  if (!reader.read_line(line))
    fault("input past end of " + std::string(kListingFile) +
          " (the listing of pixlst is incomplete)");
  upper_case(line);
}

[[noreturn]] void listing_fault(const std::string& entry, std::string_view what) {
  fault("pixlst's listing of picture folder " + entry + " " + std::string(what));
}

// "N FILES LISTED." (already upper-cased): N, or nothing for any other line.
std::optional<std::int64_t> listed_count(std::string_view line) {
  constexpr std::string_view kEnd = " FILES LISTED.";
  if (!line.ends_with(kEnd)) return std::nullopt;
  std::string_view digits = line.substr(0, line.size() - kEnd.size());
  std::int64_t count = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return count;
}

// A listing counts only when pixlst ended normally and the listing is whole: after its file lines
// an empty line and the closing count line, last, giving the number of files it listed (every file
// line but those it could not open). It is looked at before any of it is used, so a lister that
// was killed or failed stops the run before anything of the board changes.
void check_listing_is_whole(const std::string& entry, int lister_status,
                            const dos::HostPath& listing_path) {
  if (lister_status != 0)
    fault("pixlst failed on picture folder " + entry + " (exit status " +
          std::to_string(lister_status) + ")");
  dos::LineReader listing;
  listing.open_or_fault(listing_path, kListingFile);
  std::string line;
  if (!listing.read_line(line)) listing_fault(entry, "is empty");
  upper_case(line);
  const bool no_match = line.starts_with("ERROR");
  if (!no_match && !listing.read_line(line)) listing_fault(entry, "ends after its first line");
  std::int64_t file_lines = 0;
  while (listing.read_line(line) && !line.empty()) {
    upper_case(line);
    if (!line.starts_with("COULDN'T OPEN")) ++file_lines;
  }
  std::optional<std::int64_t> count;
  if (listing.read_line(line)) {
    upper_case(line);
    count = listed_count(line);
  }
  if (!count) listing_fault(entry, "has no closing count line");
  if (*count != file_lines)
    listing_fault(entry, "says " + std::to_string(*count) + " files listed but holds " +
                             std::to_string(file_lines));
  if (!listing.at_end()) listing_fault(entry, "goes on after its count line");
  listing.close();
}

void list_bad_file(RunState& state, std::string_view name) {
  dos::FileWriter bad;
  bad.open(dos::own_file(state.work_name(kBadList)), kBadList, dos::FileWriter::Mode::append);
  bad.write_line(left_column(base_name(name), 9) + "GIF");
  bad.close();
  ++state.bad_count;
}

void handle_listing_line(RunState& state, std::string_view line, std::int64_t line_number) {
  if (contains(line, "-NOT A GIF")) {
    list_bad_file(state, name_field(line));
    return;
  }
  // A file that pixlst could not open is neither loaded nor listed.
  if (contains(line, "COULDN'T OPEN")) return;
  std::optional<PictureRecord> record = record_from_listing_line(line);
  if (!record) {
    // A line that names its file but cannot be read further is a damaged file; one that does not
    // even name a file means the listing itself is broken.
    if (!names_a_file(line))
      fault("line " + std::to_string(line_number) + " of " + std::string(kListingFile) +
            " cannot be read (the listing of pixlst is damaged)");
    list_bad_file(state, name_field(line));
    return;
  }
  if (numeric_value(trim(record->filesize)) > kLargestDropped) {
    state.table.insert(*record);
    state.any_valid = true;
  }
}

}  // namespace

std::optional<PictureRecord> record_from_listing_line(std::string_view line) {
  // The name column is 14 wide and the version takes columns 15 to 17, whatever its bytes; the
  // rest are blank-separated words, which pixlst moves right when a number is wider than its
  // field: width X height X colours, palette, size, date and time.
  if (!names_a_file(line) || line.size() < 17) return std::nullopt;
  const std::string name = name_field(line);
  std::vector<std::string_view> rest = words(line.substr(17));
  if (rest.size() != 9 || rest[1] != "X" || rest[3] != "X") return std::nullopt;
  const std::string_view width = rest[0], height = rest[2], colours = rest[4];
  const std::string_view palette = rest[5], size = rest[6], date = rest[7], time = rest[8];
  if (!is_number(width, 5) || !is_number(height, 5) || !is_number(colours, 5) ||
      !is_number(palette, 20) || !is_number(size, 20) || !is_stamp(date, '/') ||
      !is_stamp(time, ':'))
    return std::nullopt;
  if (numeric_value(width) > 65535 || numeric_value(height) > 65535 ||
      numeric_value(colours) > 65535)
    return std::nullopt;
  // Each value at its column's width, as the table stores it, so the insert copies nothing.
  PictureRecord record;
  record.filename = left_column(base_name(name), kFilenameWidth);
  record.filesize = right_column(size, kFilesizeWidth);
  record.filedate = left_column(to_sortable_date(date), kFiledateWidth);
  record.horizontal = right_column(width, kNumberWidth);
  record.vertical = right_column(height, kNumberWidth);
  record.colors = right_column(colours, kNumberWidth);
  return record;
}

// The status of a folder in which pixlst found nothing: it holds no GIFs, or it is not there to
// hold any (then the run keeps the reports and lists of the last good run).
std::string_view empty_folder_status(RunState& state, const std::string& entry) {
  switch (picture_folder_state(entry)) {
    case FolderState::readable:
      return "No GIFs!";
    case FolderState::missing:
      state.missing_folders.push_back(entry);
      return "Missing!";
    case FolderState::unreadable:
      state.missing_folders.push_back(entry);
      return "No access!";
  }
  return "No GIFs!";
}

void scan_gif_directory(RunState& state, const std::string& entry) {
  Console& console = state.console;
  console.new_line();
  console.print("Analyzing GIF directory " + entry + ": ");
  move_to_status_column(console);
  // A folder listed twice (in any spelling) is scanned once: its pictures are not duplicates.
  std::optional<std::string> folder = picture_folder_identity(entry);
  if (folder && !state.scanned_folders.insert(*folder).second) {
    console.print_line("DONE");
    console.print("     Adding files to database:");
    move_to_status_column(console);
    console.print_line("Repeated!");
    return;
  }
  // No shell: pixlst gets the template as its one argument, the entry's outer blanks removed.
  const dos::HostPath listing_path = dos::own_file(state.work_name(kListingFile));
  const int lister_status =
      run_program(state.lister_program, {trim(entry) + "\\*.gif"}, listing_path, kListingFile);
  check_listing_is_whole(entry, lister_status, listing_path);
  console.print_line("DONE");
  console.print("     Adding files to database:");
  move_to_status_column(console);

  dos::LineReader listing;
  listing.open_or_fault(listing_path, kListingFile);
  std::string line;
  read_or_fault(listing, line);
  // The lister's line for a template that matched nothing begins with ERROR. Only its start is
  // looked at: the heading line repeats the template, and a folder named ERRORS holds pictures.
  if (line.rfind("ERROR", 0) == 0) {
    listing.close();
    console.print_line(empty_folder_status(state, entry));
    return;
  }
  read_or_fault(listing, line);  // the column heading
  state.table.open_table();
  // pixlst ends its file lines with an empty line and its count line: the listing was found whole
  // above, so the empty line is the end of the file lines.
  while (!listing.at_end()) {
    read_or_fault(listing, line);
    if (line.empty()) break;
    handle_listing_line(state, line, listing.line_number());
  }
  state.table.close_table();
  console.print_line("DONE");
  listing.close();
}
