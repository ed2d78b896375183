// The remover's run: start-up questions, then one rebuild per DIR file in the configuration file.
#include "remover/remover.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_order_mark.h"
#include "common/dos_files.h"
#include "common/fault.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/text_files.h"
#include "remover/count_format.h"
#include "remover/resolution_line.h"

namespace {

constexpr int kLightRed = 12;
constexpr int kLightGrey = 7;
constexpr int kLabelColumn = 5;
constexpr int kCountEndColumn = 75;  // the "##,###" field takes columns 70 to 75

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string_view trim_blanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A DIR file name as pixtal reads it: upper-cased, trailing blanks dropped (an editor leaves them),
// leading blanks kept, a byte-order mark at the start of the file skipped.
std::string dir_file_name(std::string_view line, std::int64_t line_number) {
  if (line_number == 1) line = without_byte_order_mark(line);
  std::size_t end = line.find_last_not_of(' ');
  return upper_case(line.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

void print_lines(Console& console, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) console.print_line(line);
}

// Both usage texts stand at row 10 between two bells.
void show_usage(Console& console, std::initializer_list<std::string_view> lines) {
  console.clear_screen();
  console.move_to(10, 1);
  console.bell();
  print_lines(console, lines);
  console.bell();
}

void show_no_command_tail(Console& console) {
  show_usage(console, {kUsageLines[0], kUsageLines[1], kUsageLines[2], kUsageLines[3]});
}

void show_wrong_file(Console& console) {
  show_usage(console,
             {"This program uses the 'second' configuration file of PIXTAL.  The second",
              "configuration file is the one that contains only the path/filenames of the",
              "PCBoard DIR files.  Please pass PIX-OFF the path/filename of the second PIXTAL",
              "configuration file."});
}

char ask_at_row_12(Console& console, std::string_view question, const KeySource& keys) {
  console.move_to(12, 1);
  console.print_line(question);
  console.bell();
  return ask_yes_no(console, keys);
}

// A work file left by an interrupted run may hold the only complete copy of a DIR file, and the
// first rename would replace it.
void show_work_file_exists(Console& console) {
  console.move_to(12, 1);
  console.bell();
  console.set_colour(kLightRed);
  print_lines(console,
              {"ERROR: TEMPFILE.$$$ already exists.  It may be the only complete copy of a DIR",
               "       file from an interrupted run: rename it back over the DIR file it came",
               "       from, or move it away, then re-run this program."});
  console.set_colour(kLightGrey);
  console.bell();
}

struct Counters {
  std::int64_t written = 0;
  std::int64_t removed = 0;
  std::int64_t total = 0;
};

void show_count(Console& console, int row, std::int64_t count) {
  std::string field = format_count(count);
  console.move_to(row, kCountEndColumn + 1 - static_cast<int>(field.size()));
  console.print(field);
}

// The block at rows `row` to `row` + 2, redrawn after every line: the labels never change once
// drawn, so after the first line only the counts that moved are drawn again. The cursor is left
// after the total, as a drawing of the whole block leaves it.
void show_counters(Console& console, int row, const Counters& counters, bool whole_block,
                   bool written_changed) {
  if (whole_block) {
    console.move_to(row, kLabelColumn);
    console.print("Lines Written:");
    console.move_to(row + 1, kLabelColumn);
    console.print("Lines Removed:");
    console.move_to(row + 2, kLabelColumn);
    console.print("Total Lines:");
  }
  if (whole_block || written_changed) show_count(console, row, counters.written);
  if (whole_block || !written_changed) show_count(console, row + 1, counters.removed);
  show_count(console, row + 2, counters.total);
}

}  // namespace

char ask_yes_no(Console& console, const KeySource& keys) {
  console.flush();
  // A question that could not be shown is not asked: the run stops before any file is touched.
  console.check_output();
  for (;;) {
    int key = keys();
    if (key == Keyboard::kEnd) return 'N';
    // Alt+Y and Alt+N answer too; other extended keys are ignored.
    if (key >= Keyboard::kAlt) key -= Keyboard::kAlt;
    if (key == 'Y' || key == 'y') return 'Y';
    if (key == 'N' || key == 'n') return 'N';
  }
}

void strip_dir_file(Console& console, std::string_view dir_name) {
  // A screen that cannot be written stops the run here, between two DIR files.
  console.check_output();
  std::string name(dir_name);
  console.print_line("Renaming " + name + " to TEMPFILE.$$$");
  dos::FileSystem& fs = dos::file_system();
  // The DIR file is found once, and from then on named only by that host path: resolving the name
  // again after the rename could reach another spelling of it (the sysop's own dir1 beside DIR1).
  // The file is made anew under the spelling it has on the host, not the upper-cased name.
  const dos::HostPath target = dos::resolve(name);
  const dos::HostPath work = dos::own_file(kWorkFile);
  // The DIR file is opened and its first block read before it is moved aside, so one that cannot
  // be read (or a folder) is a fault that leaves it where it is; the reader then goes on through
  // the same file under its new name. A missing file is left to the rename to report.
  dos::LineReader reader;
  const bool opened = reader.open(target, name, true);
  if (!opened && errno != ENOENT) system_fault("cannot open", name);
  if (opened) reader.at_end();
  if (!fs.rename(target, work)) {
    system_fault("cannot rename", name + " to " + std::string(kWorkFile));
  }
  try {
    if (!opened && !reader.open(work, kWorkFile, true)) system_fault("cannot open", kWorkFile);
    dos::FileStatus old;
    if (!fs.status(work, true, old)) system_fault("cannot open", kWorkFile);
    dos::FileWriter writer;
    writer.open(target, name);
    // The rebuilt DIR file keeps the permissions the board gave it.
    if (!writer.set_permissions(old)) system_fault("cannot set the permissions of", name);
    console.print_line("Processing " + name + ":");
    console.new_line();
    console.new_line();
    console.new_line();
    int counter_row = console.row() - 3;
    Counters counters;
    std::string line;
    while (reader.read_line(line)) {
      ++counters.total;
      // A line that loses an appended tag is written, and counted as written.
      bool keep = !is_resolution_line(line);
      if (keep) {
        const std::optional<std::string> cut = without_appended_tag(line);
        writer.write_line(cut ? *cut : line);
        ++counters.written;
      } else {
        ++counters.removed;
      }
      show_counters(console, counter_row, counters, counters.total == 1, keep);
    }
    reader.close();
    writer.sync();
    writer.close();
    // Left behind, the work file stops the next run: the fault says whose content it holds.
    if (!dos::delete_file(work)) system_fault("cannot delete", kWorkFile);
  } catch (const Fault& fault) {
    throw Fault(std::string(fault.what()) + "; the previous content of " + name + " is in " +
                std::string(kWorkFile));
  }
  console.new_line();
  console.new_line();
}

int remove_resolutions(Console& console, const KeySource& keys, std::string_view command_tail) {
  console.clear_screen();
  std::string config_name = upper_case(trim_blanks(command_tail));
  if (config_name.empty()) {
    show_no_command_tail(console);
    return 1;
  }

  if (ask_at_row_12(console,
                    "Have you backed up your DIR files as explained in the documentation? (Y/N)",
                    keys) == 'N') {
    console.clear_screen();
    console.move_to(12, 1);
    console.bell();
    console.print_line("Please back up your PCBoard DIR files then re-run this program ...");
    console.bell();
    return 0;
  }

  console.clear_screen();
  if (ask_at_row_12(console,
                    "Is " + config_name + " the name of the SECOND configuration file? (Y/N)",
                    keys) == 'N') {
    show_wrong_file(console);
    return 0;
  }

  console.clear_screen();
  if (dos::file_exists(kWorkFile)) {
    show_work_file_exists(console);
    return 1;
  }

  console.print_line("Opening configuration file: " + config_name);
  console.new_line();
  dos::LineReader config;
  config.open_or_fault(config_name, true);
  std::string line;
  while (config.read_line(line)) {
    std::string name = dir_file_name(line, config.line_number());
    // A blank line names no DIR file; skipping it lets the names below it be done too.
    if (name.empty()) continue;
    strip_dir_file(console, name);
  }
  config.close();
  return 0;
}
