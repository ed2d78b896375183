// The two configuration files: reading the first one into the run settings and the GIF
// directories, checking the DIR files of the second one, and every message a check can give.
#include "reporter/configuration.h"

#include <cmath>
#include <optional>
#include <string>

#include "board/dir_file_name.h"
#include "files/dos_files.h"
#include "files/dos_names.h"
#include "files/text_files.h"
#include "process/fault.h"
#include "reporter/basic_value.h"
#include "reporter/checked_error.h"
#include "reporter/config_name_form.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"
#include "text/blanks.h"
#include "text/byte_order_mark.h"

namespace {

// The first configuration file as a stream of whole lines and numeric fields: a numeric field
// may leave the rest of its line to be read as the next field or line.
class SettingsReader {
 public:
  explicit SettingsReader(const std::string& name) : name_(name) { reader_.open_or_fault(name); }

  std::string whole_line() {
    if (rest_) {
      std::string line = std::move(*rest_);
      rest_.reset();
      return line;
    }
    std::string line;
    if (!reader_.read_line(line)) short_file_error();
    if (reader_.line_number() == 1) line = without_byte_order_mark(line);
    return line;
  }

  // Leading blanks skipped; the field runs to a blank, a comma or the line end; blanks after it
  // skipped, then one comma or the line end taken with it. Nothing when the field holds no number
  // (empty, or text that does not begin with one).
  std::optional<int> numeric_field() {
    std::string line = whole_line();
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos) i = line.size();
    std::size_t end = line.find_first_of(" ,", i);
    if (end == std::string::npos) end = line.size();
    std::string field = line.substr(i, end - i);
    std::size_t next = line.find_first_not_of(' ', end);
    if (next != std::string::npos) {
      if (line[next] == ',') ++next;
      rest_ = line.substr(next);
    }
    return to_whole_number(field);
  }

  bool lines_left() { return rest_.has_value() || !reader_.at_end(); }
  std::int64_t line_number() const { return reader_.line_number(); }

 private:
  // Nothing for text that does not begin with a number. A value beyond 16 bits is a mistake in
  // the file like any value out of its range: it is kept beyond every range the checks accept.
  std::optional<int> to_whole_number(const std::string& field) {
    const std::optional<double> number = basic_value(field);
    if (!number) return std::nullopt;
    const double value = std::nearbyint(*number);  // halves to the even neighbour
    if (!(value >= -32768)) return -32769;         // NaN too
    if (value > 32767) return 32768;
    return static_cast<int>(value);
  }

  // A file cut off before its seven lines of settings names the first line it lacks.
  [[noreturn]] void short_file_error() const {
    throw CheckedError{"ERROR: " + name_ + " ends before line " +
                           std::to_string(reader_.line_number() + 1) +
                           "; lines 1 to 7 hold the settings",
                       "       and the GIF directories follow from line 8.  Please correct and "
                       "retry."};
  }

  std::string name_;
  dos::LineReader reader_;
  std::optional<std::string> rest_;
};

// Lines 3, 4, 6 and 7 as read: nothing where the field held no number or no style's name.
struct LinesAsRead {
  std::optional<int> report_selection;
  std::optional<int> bar_column;
  std::optional<LineStyle> line_style;
  std::optional<ColourStyle> colour_style;
};

std::optional<LineStyle> line_style_named(const std::string& line) {
  const std::string name = dos::upper_case(trim(line));
  if (name == "IBM") return LineStyle::ibm;
  if (name == "ASCII") return LineStyle::ascii;
  return std::nullopt;
}

std::optional<ColourStyle> colour_style_named(const std::string& line) {
  const std::string name = dos::upper_case(trim(line));
  if (name == "ANSI") return ColourStyle::ansi;
  if (name == "PCB") return ColourStyle::pcb;
  return std::nullopt;
}

void read_gif_dirs(RunState& state, SettingsReader& reader) {
  std::vector<std::string>& gif_dirs = state.settings.gif_dirs;
  gif_dirs.clear();
  while (reader.lines_left()) {
    std::string line = reader.whole_line();
    if (trim(line).empty()) break;
    gif_dirs.push_back(dos::upper_case(line));
  }
}

// A name with a wildcard is a pattern, not a file: it would pass a directory search.
bool names_a_file(std::string_view name) {
  return !dos::has_wildcards(name) && dos::file_exists(name);
}

// Every DIR file named before the first empty line must exist. The list is read here, once.
void check_dir_files(RunState& state) {
  state.dir_files = read_dir_names(state.settings.dir_list_name);
  for (const std::string& name : state.dir_files) {
    if (!names_a_file(name)) {
      state.console.bell();
      state.console.new_line();
      state.console.bell();
      throw CheckedError{"ERROR: You specified the PCB DIR file " + name,
                         "       in the 2nd configuration file, but that DIR file does not exist."};
    }
  }
}

[[noreturn]] void report_selection_error() {
  throw CheckedError{"ERROR: You have an invalid report selection in line 3 of your first",
                     "       configuration file.  It must be a number from -31 to 31."};
}

bool is_report_selection(int selection) {
  return selection >= -31 && selection <= 31;
}

void check_settings(RunState& state, const LinesAsRead& as_read) {
  RunSettings& s = state.settings;
  if (s.gif_dirs.empty())
    throw CheckedError{"ERROR: Either you did not specify any GIF directories or Line 8 of",
                       "       " + s.config_name + " contains only spaces or is blank."};
  if (!as_read.bar_column || s.bar_column < 1 || s.bar_column > 49)
    throw CheckedError{"ERROR: Line 4 of " + s.config_name + " specifies a '|' placement location",
                       "       that is not in the range from 1-49.  Please correct and retry."};
  if (!as_read.line_style)
    throw CheckedError{"ERROR:  Line 6 of " + s.config_name + " specifies an incorrect line",
                       "        type.  It must read IBM or ASCII."};
  if (!as_read.colour_style)
    throw CheckedError{"ERROR: Line 7 of " + s.config_name + " specifies an incorrect color",
                       "       specification.  It must read ANSI or PCB."};
  // Last, so that a file with several faults reports the one it always did. A line 3 without a
  // number (a letter O typed for a zero) would silently mean no reports.
  if (!as_read.report_selection || !is_report_selection(s.report_selection))
    report_selection_error();
  // Style 16 has no direction.
  if (s.report_selection == -16) s.report_selection = 16;
  s.line_style = *as_read.line_style;
  s.colour_style = *as_read.colour_style;
}

}  // namespace

void check_command_line(RunSettings& settings, std::string_view command_tail) {
  std::string name = dos::upper_case(trim(command_tail));
  settings.config_name = name;
  switch (config_name_form(name)) {
    case ConfigNameForm::empty:
      throw CheckedError{
          "Error:  You MUST pass PIXTAL a configuration file at runtime!  Please consult",
          "        your PIXTAL documentation. "};
    case ConfigNameForm::too_long:
      throw CheckedError{"ERROR: Configuration filename " + name + " is too long!",
                         "       Please correct and retry."};
    case ConfigNameForm::invalid:
      throw CheckedError{"Error: " + name + " is an invalid filename!  Please correct and retry.",
                         ""};
    case ConfigNameForm::accepted:
      break;
  }
  if (!dos::file_exists(name))
    throw CheckedError{
        "ERROR: Configuration file " + name + " does not exist in current directory.",
        "       Please correct and retry."};
}

void read_configuration(RunState& state) {
  RunSettings& s = state.settings;
  LinesAsRead as_read;
  state.console.print("Attempting to access " + s.config_name + ":");
  {
    SettingsReader reader(s.config_name);
    s.dir_list_name = reader.whole_line();
    s.report_title = reader.whole_line();
    as_read.report_selection = reader.numeric_field();
    as_read.bar_column = reader.numeric_field();
    s.report_selection = as_read.report_selection.value_or(0);
    s.bar_column = as_read.bar_column.value_or(0);
    s.report_subtitle = reader.whole_line();
    as_read.line_style = line_style_named(reader.whole_line());
    as_read.colour_style = colour_style_named(reader.whole_line());
    // Line 1 is a name like the folder and DIR names: its trailing blanks are not part of it.
    s.dir_list_name = dos::upper_case(trim_right(s.dir_list_name));
    read_gif_dirs(state, reader);
  }
  if (!names_a_file(s.dir_list_name))
    throw CheckedError{
        "ERROR: " + s.config_name + ", line 1, references the second configuration file",
        "       " + s.dir_list_name + ", which does not exist in the current directory!"};
  check_dir_files(state);
  s.report_title = dos::upper_case(trim(s.report_title));
  s.report_subtitle = trim(s.report_subtitle);
  move_to_status_column(state.console);
  state.console.print_line("DONE");
  check_settings(state, as_read);
}

std::vector<std::string> read_dir_names(const std::string& list_name) {
  dos::LineReader reader;
  reader.open_or_fault(list_name);
  std::vector<std::string> names;
  std::string line;
  while (reader.read_line(line)) {
    std::string name = dir_file_name(line, reader.line_number());
    if (name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}
