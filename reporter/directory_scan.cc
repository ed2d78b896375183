// The GIF directory scan: pixlst's listing of one directory, read through a pipe line by line as
// it is written, into the picture table (every value whole, wherever a wide number moved it),
// with the files that are not GIFs or are damaged appended to PIXTAL.BAD.
#include "reporter/directory_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "board/picture_name.h"
#include "files/dos_files.h"
#include "files/dos_names.h"
#include "files/text_files.h"
#include "lister/listing_layout.h"
#include "process/fault.h"
#include "process/program_output.h"
#include "reporter/picture_folder.h"
#include "reporter/run_lists.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"
#include "text/blanks.h"

namespace {

constexpr std::uint64_t kLargestDropped = 511;  // bytes: smaller GIFs are not loaded

// Columns first to last (counted from 1) of the line; what the line does not reach is absent.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

bool contains(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// The name field without its trailing blanks, borrowed from the line.
std::string_view name_field(std::string_view line) {
  return without_trailing_blanks(columns(line, 1, listing_layout::kShortNameWidth));
}

bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

// "NN/NN/NN" or "NN:NN:NN".
bool is_stamp(std::string_view word, char separator) {
  return word.size() == 8 && is_digit(word[0]) && is_digit(word[1]) && word[2] == separator &&
         is_digit(word[3]) && is_digit(word[4]) && word[5] == separator && is_digit(word[6]) &&
         is_digit(word[7]);
}

// The value of a word of at most five digits, as VAL reads it.
std::uint32_t small_number(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return value;
}

// True when a word of digits stands for more than `limit`, as VAL reads it.
bool exceeds(std::string_view digits, std::uint64_t limit) {
  std::size_t at = 0;
  while (at < digits.size() && digits[at] == '0') ++at;
  if (digits.size() - at > 19) return true;  // 10^19 and more
  std::uint64_t value = 0;
  for (; at < digits.size(); ++at)
    value = value * 10 + static_cast<std::uint64_t>(digits[at] - '0');
  return value > limit;
}

// The blank-separated words of a GIF line after its version, each checked as it is found: one
// pass over the line, without copies (it runs for every picture).
class GifWords {
 public:
  explicit GifWords(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // A word of 1 to `most` digits; empty when the next word is none (or there is none).
  std::string_view digits(std::size_t most) {
    if (!next()) return {};
    const char* const start = at_;
    const char* at = start;
    while (at != end_ && is_digit(*at)) ++at;
    at_ = at;
    const auto length = static_cast<std::size_t>(at - start);
    if (length == 0 || length > most || !word_ends()) return {};
    return {start, length};
  }
  // True when the next word is "X".
  bool times() {
    if (!next() || *at_ != 'X') return false;
    ++at_;
    return word_ends();
  }
  // A date or time stamp (is_stamp); empty when the next word is none.
  std::string_view stamp(char separator) {
    if (!next() || end_ - at_ < 8) return {};
    const std::string_view word(at_, 8);
    at_ += 8;
    if (!is_stamp(word, separator) || !word_ends()) return {};
    return word;
  }
  // True when no word is left.
  bool done() { return !next(); }

 private:
  // Past the blanks to the next word; false at the end.
  bool next() {
    const char* at = at_;  // a local: the loop reads bytes that could be this object's
    while (at != end_ && *at == ' ') ++at;
    at_ = at;
    return at != end_;
  }
  bool word_ends() const { return at_ == end_ || *at_ == ' '; }

  const char* at_;
  const char* end_;
};

// The file name that the line begins with: one word in columns 1 to 12, blanks up to 14; empty
// when the line names no file.
std::string_view named_file(std::string_view line) {
  using listing_layout::kNameWidth;
  using listing_layout::kShortNameWidth;
  const std::string_view name = name_field(line);
  if (name.find(' ') != std::string_view::npos ||
      columns(line, kShortNameWidth + 1, kNameWidth).find_first_not_of(' ') !=
          std::string_view::npos)
    return {};
  return name;
}

// A value put in its record column the way the table stores it (left_column, right_column), in
// the room the column already has: a reused record allocates nothing.
void put_left(std::string& column, std::string_view text, std::size_t width) {
  const std::size_t length = std::min(text.size(), width);
  column.resize(width);
  if (length > 0) std::memcpy(column.data(), text.data(), length);
  std::memset(column.data() + length, ' ', width - length);
}

void put_right(std::string& column, std::string_view text, std::size_t width) {
  const std::size_t length = std::min(text.size(), width);
  column.resize(width);
  std::memset(column.data(), ' ', width - length);
  if (length > 0) std::memcpy(column.data() + width - length, text.data(), length);
}

// The record of a line that names the file `name` (named_file), every value whole, into
// `record`, and the size as the line gives it; false when the line is not a whole GIF line of
// pixlst (then neither holds a meaning). The version takes its columns whatever its bytes; the rest
// are the words width X height X colours, palette, size, date and time, and no more.
bool read_gif_line(std::string_view line, std::string_view name, PictureRecord& record,
                   std::string_view& size) {
  if (line.size() < listing_layout::kWordsStart) return false;
  GifWords words(line.substr(listing_layout::kWordsStart));
  const std::string_view width = words.digits(5);
  if (width.empty() || !words.times()) return false;
  const std::string_view height = words.digits(5);
  if (height.empty() || !words.times()) return false;
  const std::string_view colours = words.digits(5);
  if (colours.empty() || words.digits(20).empty()) return false;  // the palette
  size = words.digits(20);
  const std::string_view date = words.stamp('/');
  if (size.empty() || date.empty() || words.stamp(':').empty() || !words.done()) return false;
  if (small_number(width) > 65535 || small_number(height) > 65535 || small_number(colours) > 65535)
    return false;
  // Each value at its column's width, as the table stores it, so the insert copies nothing.
  put_left(record.filename, picture_name(name), kFilenameWidth);
  put_right(record.filesize, size, kFilesizeWidth);
  to_sortable_date(date, record.filedate);  // ten characters, the column's width
  put_right(record.horizontal, width, kNumberWidth);
  put_right(record.vertical, height, kNumberWidth);
  put_right(record.colors, colours, kNumberWidth);
  return true;
}

// What the scan looks for of each marker of the listing, in the capitals it reads the listing in.
struct MarkerKeys {
  std::string not_gif, cannot_open, no_match, files_listed, cut_short;
};

const MarkerKeys& marker_keys() {
  static const MarkerKeys keys{dos::upper_case(listing_layout::kNotGif.key_text()),
                               dos::upper_case(listing_layout::kCannotOpen.key_text()),
                               dos::upper_case(listing_layout::kNoMatch.key_text()),
                               dos::upper_case(listing_layout::kFilesListed.key_text()),
                               dos::upper_case(listing_layout::kCutShort.key_text())};
  return keys;
}

[[noreturn]] void listing_fault(const std::string& entry, std::string_view what) {
  fault("pixlst's listing of picture folder " + entry + " " + std::string(what));
}

// "N FILES LISTED." (already upper-cased): N, or nothing for any other line.
std::optional<std::int64_t> listed_count(std::string_view line) {
  const std::string& ending = marker_keys().files_listed;
  if (!line.ends_with(ending)) return std::nullopt;
  std::string_view digits = line.substr(0, line.size() - ending.size());
  std::int64_t count = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return count;
}

// What the reading of one listing found. The listing goes into the table as it is read, but
// PIXTAL.BAD, the counts and the flags take it only once it is found whole (see take_listing).
struct ListingReading {
  bool empty = false;     // not even a first line
  bool no_match = false;  // the lister's line for a template that matched nothing
  bool first_line_only = false;
  std::int64_t file_lines = 0;  // every file line but those of files pixlst could not open
  std::optional<std::int64_t> count;
  bool goes_on = false;  // lines after the count line
  // The files that are not GIFs, in listing order, for PIXTAL.BAD.
  std::vector<std::string> bad_names;
  bool loaded = false;  // a record was inserted
  // The first file line that does not even name a file, and how many bad names came before it.
  std::int64_t damaged_line = 0;
  std::size_t bad_before_damage = 0;
  PictureRecord record;  // the record of the last GIF line, its room kept from line to line
};

void hand_on(const RunState& state, std::string_view entry, std::string_view name,
             ScannedFile::Kind kind, const PictureRecord* record = nullptr,
             bool cut_short = false) {
  if (state.scanned_file) state.scanned_file({entry, name, kind, record, cut_short});
}

void read_file_line(RunState& state, std::string_view entry, std::string_view line,
                    std::int64_t line_number, const MarkerKeys& keys, ListingReading& reading) {
  if (contains(line, keys.not_gif)) {
    reading.bad_names.emplace_back(name_field(line));
    hand_on(state, entry, reading.bad_names.back(), ScannedFile::Kind::damaged);
    return;
  }
  const std::string_view name = named_file(line);
  // A GIF cut short is damaged, whatever its header says: it is no picture to tag.
  if (!name.empty() && line.ends_with(keys.cut_short)) {
    reading.bad_names.emplace_back(name);
    hand_on(state, entry, reading.bad_names.back(), ScannedFile::Kind::damaged, nullptr, true);
    return;
  }
  // A file that pixlst could not open is neither loaded nor listed.
  if (contains(line, keys.cannot_open)) return;
  // A line that does not even name a file means the listing itself is broken, and nothing after
  // it is used; one that names its file but cannot be read further is a damaged file.
  if (name.empty()) {
    reading.damaged_line = line_number;
    reading.bad_before_damage = reading.bad_names.size();
    return;
  }
  PictureRecord& record = reading.record;
  std::string_view size;
  if (!read_gif_line(line, name, record, size)) {
    reading.bad_names.emplace_back(name);
    hand_on(state, entry, reading.bad_names.back(), ScannedFile::Kind::damaged);
    return;
  }
  if (exceeds(size, kLargestDropped)) {
    state.table.add(record);
    reading.loaded = true;
    hand_on(state, entry, name, ScannedFile::Kind::picture, &record);
  } else {
    hand_on(state, entry, name, ScannedFile::Kind::too_small, &record);
  }
}

// Reads the whole listing as pixlst writes it, its file lines into the table: after the template
// line and the column heading come the file lines, an empty line, and the closing count line,
// last.
ListingReading read_listing(RunState& state, std::string_view entry, dos::LineReader& listing) {
  ListingReading reading;
  std::string line;
  if (!listing.read_line(line)) {
    reading.empty = true;
    return reading;
  }
  dos::upper_case_in_place(line);
  // Only the first line's start is looked at: the heading line repeats the template, and a
  // folder named ERRORS holds pictures.
  reading.no_match = line.starts_with(marker_keys().no_match);
  if (!reading.no_match) {
    if (!listing.read_line(line)) {
      reading.first_line_only = true;
      return reading;
    }
  }
  const MarkerKeys& keys = marker_keys();
  std::string_view raw;
  while (listing.borrow_line(raw) && !raw.empty()) {
    dos::upper_case(raw, line);
    if (!line.starts_with(keys.cannot_open)) ++reading.file_lines;
    if (!reading.no_match && reading.damaged_line == 0)
      read_file_line(state, entry, line, listing.line_number(), keys, reading);
  }
  if (listing.read_line(line)) {
    dos::upper_case_in_place(line);
    reading.count = listed_count(line);
  }
  reading.goes_on = !listing.at_end();
  // Read to its end all the same, so the lister is not stopped by a full pipe.
  while (listing.read_line(line)) {
  }
  return reading;
}

// A listing counts only when pixlst ended normally and the listing is whole: after its file lines
// an empty line and the closing count line, last, giving the number of files it listed (every file
// line but those it could not open). Otherwise the run stops before anything of the board changes
// (the records already in the table are never used).
void check_listing_is_whole(const std::string& entry, int lister_status,
                            const ListingReading& reading) {
  if (lister_status != 0)
    fault("pixlst failed on picture folder " + entry + " (exit status " +
          std::to_string(lister_status) + ")");
  if (reading.empty) listing_fault(entry, "is empty");
  if (reading.first_line_only) listing_fault(entry, "ends after its first line");
  if (!reading.count) listing_fault(entry, "has no closing count line");
  if (*reading.count != reading.file_lines)
    listing_fault(entry, "says " + std::to_string(*reading.count) + " files listed but holds " +
                             std::to_string(reading.file_lines));
  if (reading.goes_on) listing_fault(entry, "goes on after its count line");
}

// The files of a whole listing that are not GIFs, appended to PIXTAL.BAD.
void list_bad_files(RunState& state, const std::vector<std::string>& names, std::size_t count) {
  if (count == 0) return;
  dos::FileWriter bad;
  bad.open(dos::own_file(state.work_name(kBadList.work_file)), kBadList.work_file,
           dos::FileWriter::Mode::append);
  for (std::size_t i = 0; i < count; ++i)
    bad.write_line(left_column(picture_name(names[i]), 9) + "GIF");
  bad.close();
  state.bad_count += static_cast<std::int64_t>(count);
}

// What a whole listing of a folder with pictures gives: its PIXTAL.BAD lines and the flag of a
// loaded picture; a line that names no file stops the run after what stood before it.
void take_listing(RunState& state, const std::string& entry, const ListingReading& reading) {
  const bool damaged = reading.damaged_line != 0;
  list_bad_files(state, reading.bad_names,
                 damaged ? reading.bad_before_damage : reading.bad_names.size());
  if (reading.loaded) state.any_valid = true;
  if (damaged)
    fault("line " + std::to_string(reading.damaged_line) +
          " of pixlst's listing of picture folder " + entry +
          " cannot be read (the listing is damaged)");
}

}  // namespace

std::optional<PictureRecord> record_from_listing_line(std::string_view line) {
  const std::string_view name = named_file(line);
  PictureRecord record;
  std::string_view size;
  if (name.empty() || !read_gif_line(line, name, record, size)) return std::nullopt;
  return record;
}

namespace {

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

}  // namespace

void scan_gif_directory(RunState& state, const std::string& entry,
                        std::span<const std::string> next_entries) {
  Console& console = state.console;
  console.new_line();
  console.print("Analyzing GIF directory " + entry + ": ");
  move_to_status_column(console);
  // pixlst gets the template as its one argument, the entry's outer blanks removed.
  const std::string file_template = trim(entry) + "\\*.gif";
  // A folder listed twice (in any spelling) is scanned once: its pictures are not duplicates.
  std::optional<std::string> folder = picture_folder_identity(entry);
  if (folder && !state.scanned_folders.insert(*folder).second) {
    state.listers.drop(state.lister_program, file_template);
    console.print_line("DONE");
    console.print("     Adding files to database:");
    move_to_status_column(console);
    console.print_line("Repeated!");
    return;
  }
  std::unique_ptr<ProgramOutput> lister = state.listers.take(state.lister_program, file_template);
  std::vector<std::string> next_templates;
  for (std::size_t k = 0; k < next_entries.size() && k < FolderListers::kAhead; ++k)
    next_templates.push_back(trim(next_entries[k]) + "\\*.gif");
  state.listers.start_ahead(state.lister_program, next_templates);
  dos::LineReader listing;
  listing.open(*lister, "pixlst's listing of picture folder " + entry);
  const ListingReading reading = read_listing(state, entry, listing);
  // A record the table could not store stops the run under this folder's line.
  state.table.flush();
  listing.close();
  check_listing_is_whole(entry, lister->wait(), reading);
  console.print_line("DONE");
  console.print("     Adding files to database:");
  move_to_status_column(console);
  if (reading.no_match) {
    console.print_line(empty_folder_status(state, entry));
    return;
  }
  take_listing(state, entry, reading);
  console.print_line("DONE");
}
