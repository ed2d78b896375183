// The remover's run: start-up questions, then one rebuild per DIR file in the configuration file.
#include "remover/remover.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "board/dir_file_name.h"
#include "board/dir_plan.h"
#include "console/keyboard.h"
#include "files/dos_files.h"
#include "files/dos_names.h"
#include "files/file_rewrite.h"
#include "files/file_system.h"
#include "files/run_lock.h"
#include "files/text_files.h"
#include "process/fault.h"
#include "process/interrupt.h"
#include "remover/count_format.h"
#include "remover/resolution_line.h"
#include "text/blanks.h"

namespace {

constexpr int kLightRed = 12;
constexpr int kLightGrey = 7;
constexpr int kLabelColumn = 5;
constexpr int kCountEndColumn = 75;  // the "##,###" field takes columns 70 to 75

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

char ask_at_row_12(Console& console, std::string_view question, const KeySource& keys,
                   const QuestionShower& show_question) {
  console.move_to(12, 1);
  console.print_line(question);
  console.bell();
  if (show_question) show_question(question);
  return ask_yes_no(console, keys);
}

// An error the run tests for, in light red between two bells; the run then ends with exit status
// 1, nothing touched.
void show_error(Console& console, std::initializer_list<std::string_view> lines) {
  console.bell();
  console.set_colour(kLightRed);
  print_lines(console, lines);
  console.set_colour(kLightGrey);
  console.bell();
}

// A name as a shell command takes it whole: in single quotes, so that "$$" stays as it is.
std::string shell_quoted(std::string_view name) {
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A work file left by an interrupted run may hold the only complete copy of a DIR file, and the
// first rename would replace it. It is named as it is spelled on disk.
void show_work_file_exists(Console& console) {
  const std::string spelled(dos::resolve(kWorkFile).final_part());
  console.move_to(12, 1);
  show_error(console,
             {"ERROR: " + spelled + " already exists.  It may be the only complete copy of a DIR",
              "       file from an interrupted run: rename it back over the DIR file it came",
              "       from, or move it away, then re-run this program.  In a shell, quote its",
              "       name:  mv " + shell_quoted(spelled) + " DIR-FILE"});
}

// Where the previous content of a DIR file is, and the command that puts it back.
std::string previous_content_note(std::string_view name, const dos::HostPath& target) {
  return "; the previous content of " + std::string(name) + " is in " + std::string(kWorkFile) +
         " (mv " + shell_quoted(kWorkFile) + " " + shell_quoted(target.text()) + " puts it back)";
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

namespace {

// Times a DIR file is done again when it changes while it is rebuilt, before it is left alone.
constexpr int kMostTries = 3;
constexpr std::size_t kCopyBlock = 64 * 1024;

// The DIR file, whole and as it stands, into the work file: the previous content of the DIR file
// while its new content is made. Made by the safe rewrite, the work file is there only once it is
// a complete copy. Gives the DIR file's status as it was read.
dos::FileStatus copy_to_work_file(const dos::HostPath& target, std::string_view name,
                                  const dos::HostPath& work) {
  dos::FileSystem& fs = dos::file_system();
  int from = fs.open(target, dos::OpenMode::read);
  if (from < 0) system_fault("cannot open", name);
  struct Closer {
    int fd;
    ~Closer() { dos::file_system().close(fd); }
  } closer{from};
  dos::FileStatus as_read;
  if (!fs.status_of(from, as_read)) system_fault("cannot read", name);
  // Opened without waiting: a FIFO or a device put in the DIR file's place is not read.
  if (as_read.kind != dos::FileKind::regular)
    fault("cannot rewrite " + std::string(name) + ": not an ordinary file");
  dos::FileRewrite copy(work, kWorkFile, /*may_be_new=*/true);
  std::string block(kCopyBlock, '\0');
  for (;;) {
    std::int64_t got = fs.read(from, block.data(), block.size());
    if (got < 0) system_fault("cannot read", name);
    if (got == 0) break;
    copy.write(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  copy.commit();
  return as_read;
}

// How one rebuild of a DIR file ended.
enum class Outcome {
  done,               // rebuilt, or nothing to take out
  changed_meanwhile,  // the DIR file changed while it was read (an upload): to be done again
  replaced,           // the listed name no longer leads to the planned file: left as it is
  busy,               // another run holds its folder now: left as it is
  may_not_write,      // it holds tags, but the run may not replace it: left as it is
};

// Whether the line loses something: a resolution line goes, an appended tag is cut off.
bool line_changes(const std::string& line) {
  return is_resolution_line(line) || without_appended_tag(line).has_value();
}

// The first pass over a DIR file the run may not replace: whether it holds anything to take out.
bool would_change(const dos::PlannedFile& file) {
  if (!dos::still_planned(file)) return false;
  dos::LineReader reader;
  reader.open_or_fault(file.target, file.name, true);
  std::string line;
  bool line_ends = true;
  bool changes = false;
  while (!changes && reader.read_piece(line, line_ends)) {
    if (!line_ends) {
      while (!line_ends && reader.read_piece(line, line_ends)) {
      }
      continue;
    }
    changes = line_changes(line);
  }
  reader.close();
  return changes;
}

// One rebuild of a DIR file from its copy in the work file.
Outcome strip_dir_file_once(Console& console, dos::PlannedFile& file, dos::RunLock& lock) {
  const std::string& name = file.name;
  // A screen that cannot be written stops the run here, between two DIR files.
  console.check_output();
  console.print_line("Renaming " + name + " to TEMPFILE.$$$");
  if (!dos::still_planned(file)) return Outcome::replaced;
  dos::FolderHold hold;
  try {
    hold = lock.hold_folder(file.target.folder(), "DIR file " + name);
  } catch (const Busy&) {
    return Outcome::busy;
  }
  const dos::HostPath work = dos::own_file(kWorkFile);
  const dos::FileStatus as_read = copy_to_work_file(file.target, name, work);
  // Read through a name that no longer leads to the planned file: not this run's to rebuild.
  if (!as_read.same_file(file.status)) {
    if (!dos::delete_file(work)) system_fault("cannot delete", kWorkFile);
    return Outcome::replaced;
  }
  Outcome outcome = Outcome::done;
  try {
    dos::LineReader reader;
    reader.open_or_fault(work, kWorkFile, true);
    // A file the run may not replace is only read: its new content goes nowhere.
    std::optional<dos::FileRewrite> rewrite;
    if (file.may_rewrite()) {
      rewrite.emplace(file.target, name, false);
      rewrite->expect(as_read);
    }
    auto write = [&rewrite](std::string_view bytes) {
      if (rewrite) rewrite->write(bytes);
    };
    console.print_line("Processing " + name + ":");
    console.new_line();
    console.new_line();
    console.new_line();
    int counter_row = console.row() - 3;
    Counters counters;
    bool changes = false;
    std::string line;
    bool line_ends = true;
    while (reader.read_piece(line, line_ends)) {
      ++counters.total;
      // A line that loses an appended tag is written, and counted as written.
      bool keep = !line_ends || !is_resolution_line(line);
      if (!line_ends) {
        // A line too long to be held is no resolution line: it is kept as it stands.
        write(line);
        while (!line_ends && reader.read_piece(line, line_ends)) write(line);
        write("\r\n");
        ++counters.written;
      } else if (keep) {
        const std::optional<std::string> cut = without_appended_tag(line);
        changes = changes || cut.has_value();
        write(cut ? *cut : line);
        write("\r\n");
        ++counters.written;
      } else {
        changes = true;
        ++counters.removed;
      }
      show_counters(console, counter_row, counters, counters.total == 1, keep);
    }
    reader.close();
    // Nothing taken out: the file keeps its bytes, line ends and blanks included.
    if (!changes) {
      outcome = Outcome::done;
    } else if (!rewrite) {
      outcome = Outcome::may_not_write;
    } else {
      // Text after a Ctrl-Z is not read as lines, but it is the callers' and stays as it is.
      if (reader.ctrl_z_offset()) rewrite->write_rest_of_old(*reader.ctrl_z_offset());
      if (!dos::still_planned(file))
        outcome = Outcome::replaced;
      else if (rewrite->commit())
        outcome = Outcome::done;
      else
        outcome = Outcome::changed_meanwhile;
    }
    rewrite.reset();
    // Left behind, the work file stops the next run: the fault says whose content it holds.
    if (!dos::delete_file(work)) system_fault("cannot delete", kWorkFile);
  } catch (const Fault& fault) {
    throw Fault(std::string(fault.what()) + previous_content_note(name, file.target));
  } catch (const std::bad_alloc&) {
    throw Fault("out of memory" + previous_content_note(name, file.target));
  }
  console.new_line();
  console.new_line();
  return outcome;
}

void show_left_caution(Console& console, const std::string& text) {
  console.set_colour(14);
  console.print_whole_line("Caution:  DIR file " + text);
  console.set_colour(kLightGrey);
  console.new_line();
}

bool strip_planned_dir_file(Console& console, dos::PlannedFile& file, dos::RunLock& lock) {
  const std::string& name = file.name;
  for (int tries = 1;; ++tries) {
    switch (strip_dir_file_once(console, file, lock)) {
      case Outcome::done:
        return true;
      case Outcome::changed_meanwhile:
        // The name may now hold another file (saved over it): done again only as checked anew.
        if (tries < kMostTries && dos::replan(file)) continue;
        if (tries < kMostTries) {
          show_left_caution(console, name +
                                         " no longer names the file that was checked; it was "
                                         "left as it is.");
          return false;
        }
        show_left_caution(console, name +
                                       " kept changing while it was rebuilt (uploads); it was "
                                       "left as it was.");
        return false;
      case Outcome::replaced:
        // Done again from its new state, as checked anew.
        if (tries < kMostTries && dos::replan(file)) continue;
        show_left_caution(console, name +
                                       " no longer names the file that was checked; it was left "
                                       "as it is.");
        return false;
      case Outcome::busy:
        show_left_caution(console, name +
                                       " is busy: another run of pixtal or pix-off holds it; it "
                                       "was left as it was.");
        return false;
      case Outcome::may_not_write:
        show_left_caution(console, name +
                                       " changed during the run and now holds tags, but it may "
                                       "not be rewritten; it was left as it was.");
        return false;
    }
  }
}

// tempfile.$$$ in any spelling, or as anything at all (a link to nowhere included).
// Nothing at all under the name (a link to nowhere included): a folder or a device is there, and
// is refused as what it is when it is checked.
bool is_missing(std::string_view name) {
  dos::FileStatus st;
  if (dos::file_system().status(dos::resolve(name), true, st)) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

bool work_file_exists() {
  dos::FileStatus st;
  return dos::file_exists(kWorkFile) ||
         dos::file_system().status(dos::own_file(kWorkFile), false, st);
}

}  // namespace

bool strip_dir_file(Console& console, std::string_view dir_name) {
  DirPlan plan = plan_dir_files({std::string(dir_name)});
  refuse_unwritable_changes(plan, would_change);
  dos::RunLock lock;
  return strip_planned_dir_file(console, plan.files.front(), lock);
}

int remove_resolutions(Console& console, const KeySource& keys, std::string_view command_tail,
                       const QuestionShower& show_question) {
  console.clear_screen();
  std::string config_name = dos::upper_case(trim(command_tail));
  if (config_name.empty()) {
    show_no_command_tail(console);
    return 1;
  }

  if (ask_at_row_12(console,
                    "Have you backed up your DIR files as explained in the documentation? (Y/N)",
                    keys, show_question) == 'N') {
    console.clear_screen();
    console.move_to(12, 1);
    console.bell();
    console.print_line("Please back up your PCBoard DIR files then re-run this program ...");
    console.bell();
    return 0;
  }

  console.clear_screen();
  if (ask_at_row_12(console,
                    "Is " + config_name + " the name of the SECOND configuration file? (Y/N)", keys,
                    show_question) == 'N') {
    show_wrong_file(console);
    return 0;
  }

  console.clear_screen();
  // This run alone works on the work file and the DIR files' folders from here to its end.
  dos::RunLock lock;
  lock.lock_current_folder();
  if (work_file_exists()) {
    show_work_file_exists(console);
    return 1;
  }
  // This run's own from here: an interrupt removes it, since every DIR file is whole at any
  // instant a signal can end the run (its old or its new content).
  set_interrupt_work_files({dos::own_file(kWorkFile).text()});

  console.print_line("Opening configuration file: " + config_name);
  console.new_line();
  // A name mistyped in the command or in the list is the sysop's to mend: said, nothing touched.
  if (is_missing(config_name)) {
    show_error(console, {"ERROR: Configuration file " + config_name +
                             " does not exist in current directory.",
                         "       Please correct and retry."});
    return 1;
  }
  dos::LineReader config;
  config.open_or_fault(config_name, true);
  std::vector<std::string> names;
  std::string line;
  while (config.read_line(line)) {
    std::string name = dir_file_name(line, config.line_number());
    // A blank line names no DIR file; skipping it lets the names below it be done too.
    if (name.empty()) continue;
    if (is_missing(name)) {
      show_error(console,
                 {"ERROR: " + config_name + ", line " + std::to_string(config.line_number()) +
                      ", names the DIR file " + name,
                  "       which does not exist.  Nothing was changed.  Please correct and "
                  "retry."});
      return 1;
    }
    names.push_back(std::move(name));
  }
  config.close();
  // The plan: every DIR file of the list resolved and checked once, its folder free of another
  // run, and a file that would change but may not be rewritten refused, all before any file is
  // changed: a wrong list (the first configuration file by mistake) stops the run with nothing
  // touched.
  DirPlan plan = plan_dir_files(names);
  claim_dir_folders(plan, lock);
  refuse_unwritable_changes(plan, would_change);
  int status = 0;
  for_each_planned(plan, [&](dos::PlannedFile& file) {
    if (!strip_planned_dir_file(console, file, lock)) status = kFaultExitStatus;
  });
  return status;
}
