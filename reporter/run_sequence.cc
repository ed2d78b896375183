// pixtal's main line: every phase in its fixed order, from the start-up screen to the clean-up.
#include "reporter/run_sequence.h"

#include <cerrno>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/dos_files.h"
#include "files/dos_names.h"
#include "files/file_rewrite.h"
#include "files/file_system.h"
#include "process/fault.h"
#include "process/interrupt.h"
#include "reporter/check_report.h"
#include "reporter/checked_error.h"
#include "reporter/configuration.h"
#include "reporter/dir_annotation.h"
#include "reporter/directory_scan.h"
#include "reporter/duplicate_scan.h"
#include "reporter/reports.h"
#include "reporter/run_lists.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"

namespace {

constexpr std::string_view kWorkFiles[] = {"PIXTAL.$$1", "PIXTAL.$$2", "PIXTAL.$$3"};

void draw_start_up_screen(Console& console) {
  console.clear_screen();
  console.new_line();
  console.set_colour(14);
  console.set_background(0);
  console.set_border(0);
  centre_line(console, "Picture Size Reporter for PCBoard 14.X");
  console.set_colour(12);
  centre_line(console, "Version 2.0");
  centre_line(console, "June 1, 1990");
  console.new_line();
  console.set_colour(5);
  centre_line(console, "Written by the Pixtal Project, 2026");
  console.new_line();
  console.set_colour(2);
  centre_line(console, "The Lantern Room BBS");
  centre_line(console, "Millbrook Falls, Ohio");
  centre_line(console, "300/1200/2400/9600 Baud - Online 24 Hours");
  centre_line(console, "(614) 555-0147");
  console.set_colour(15);
  const std::string rule(79, static_cast<char>(205));
  console.move_to(13, 1);
  console.print(rule);
  console.move_to(23, 1);
  console.print(rule);
  console.set_window(14, 22);
  console.clear_window();
  console.set_colour(3);
}

// This run's lists in place of the last run's; where this run has none, the last run's goes.
// Both under their own fixed names: neither resolves onto a file of another spelling.
void put_lists_in_place(const RunState& state) {
  for (const RunList& list : kRunLists) {
    const dos::HostPath made = dos::own_file(state.work_name(list.work_file));
    const dos::HostPath place = dos::own_file(state.work_name(list.name));
    if (dos::file_system().rename(made, place)) continue;
    if (errno != ENOENT)
      system_fault("cannot rename", std::string(list.work_file) + " to " + std::string(list.name));
    dos::delete_own_file(state.work_name(list.name));
  }
}

void prepare_scan(RunState& state) {
  bool pcb = state.settings.colour_style == ColourStyle::pcb;
  state.bad_count = 0;
  state.any_valid = false;
  state.stats = ReportStats{};
  // Left by a run that did not reach its end: the lists in place are the last good run's.
  delete_work_files(state);
  if (pcb) state.colour_codes = ColourCodes::pcb();
}

void show_no_gifs_note(Console& console) {
  console.bell();
  console.new_line();
  console.set_colour(31);
  console.print_line("NOTE: No valid GIF files were found in any of the specified directories!");
  console.new_line();
}

// A run that could not see every picture folder reports only what it saw, so it keeps the last
// run's reports and lists and says why.
void show_missing_folders(RunState& state) {
  Console& console = state.console;
  console.new_line();
  console.bell();
  console.set_colour(14);
  console.print_line("Caution:  These picture folders do not exist or cannot be read:");
  for (const std::string& entry : state.missing_folders) console.print_line("          " + entry);
  console.print_line(
      "          The reports PIXTAL and PIXTALG, PIXTAL.BAD and PIXTAL.DUP of the last");
  console.print_line("          run are kept.  Please check the folders and run PIXTAL again.");
  console.bell();
}

// The two cautions and the empty line between them fill the nine rows of the window: the last
// line is not ended, so that no line end scrolls the first caution's first line away. The run's
// end then leaves the window.
void show_closing_cautions(RunState& state) {
  Console& console = state.console;
  std::vector<std::vector<std::string_view>> cautions;
  if (state.bad_count != 0) {
    cautions.push_back(
        {"Caution:  PIXTAL has detected GIF files that are not up to par.  This means",
         "          that you have Off-Line and/or corrupted GIF files.   Please check ",
         "          the file PIXTAL.BAD to see a listing of the files.    "});
  }
  if (state.duplicates_found) {
    cautions.push_back(
        {"Caution:  Duplicate GIF files were found in the database.  Their names were",
         "          deleted from the database and placed in a file called PIXTAL.DUP.",
         "          Please check these files and erase all but one of them.  Duplicate",
         "          filenames lead to duplicate resolution descriptions in the PCB DIR",
         "          files, and PCBoard only retrieves the first one located anyways."});
  }
  for (std::size_t c = 0; c < cautions.size(); ++c) {
    console.new_line();
    console.bell();
    console.set_colour(14);
    for (std::size_t k = 0; k < cautions[c].size(); ++k) {
      const bool last = c + 1 == cautions.size() && k + 1 == cautions[c].size();
      if (last) {
        console.print(cautions[c][k]);
      } else {
        console.print_line(cautions[c][k]);
      }
    }
    console.bell();
  }
}

// Two empty lines, the two lines in light red, a beep.
void show_checked_error(RunState& state, const CheckedError& error) {
  if (state.check) state.check->error(error.first, error.second);
  Console& console = state.console;
  console.new_line();
  console.new_line();
  console.set_colour(12);
  console.print_line(error.first);
  console.print_line(error.second);
  console.bell();
}

// This run's own from here to its end: an interrupt removes them (the lock says no other run
// has any).
void hold_work_files(const RunState& state) {
  std::vector<std::string> paths;
  for (std::string_view name : kWorkFiles)
    paths.push_back(dos::own_file(state.work_name(name)).text());
  for (const RunList& list : kRunLists)
    paths.push_back(dos::own_file(state.work_name(list.work_file)).text());
  set_interrupt_work_files(paths);
}

// Closes every file, deletes the work files, restores the whole-screen window, light cyan on
// black, cursor at row 24 column 1; the exit status `status`.
int finish_run(RunState& state, int status) {
  // Work files in a folder this run does not hold may be another run's; a check's are its own.
  const bool own_work_files = state.check || state.lock.holds_current_folder();
  // A store deleted next need not reach the disk.
  if (own_work_files) {
    state.table.discard();
    delete_work_files(state);
  } else {
    state.table.close();
  }
  set_interrupt_work_files({});
  Console& console = state.console;
  console.set_window(1, Screen::kRows);
  console.set_colour(11);
  console.set_background(0);
  console.move_to(24, 1);
  return status;
}

// Every phase in its order; a check that fails throws its CheckedError out of here.
int run_phases(RunState& state, std::string_view command_tail) {
  // A screen that cannot be written stops the run between two phases, where every DIR file is
  // whole (a fault as any other).
  const Console& console = state.console;
  draw_start_up_screen(state.console);
  console.check_output();
  check_command_line(state.settings, command_tail);
  // A check changes nothing of the board and works in a folder of its own: it holds no lock.
  if (!state.check) {
    state.lock.lock_current_folder();
    hold_work_files(state);
  }
  read_configuration(state);
  if (state.check) state.check->configuration_read(state);
  console.check_output();
  // The plan, made once before anything changes: every DIR file resolved and checked, and, for a
  // run, no other run in their folders and a killed rewrite's temporary files gone.
  state.plan = plan_dir_files(state.dir_files);
  if (!state.check) claim_dir_folders(state.plan, state.lock);
  // A check puts the DIR files' new content in its report, a run into the files.
  const std::unique_ptr<DirDestination> rewrites = rewrite_destination(state.lock);
  DirDestination& destination = state.dir_destination ? *state.dir_destination : *rewrites;
  prepare_scan(state);
  const std::vector<std::string>& gif_dirs = state.settings.gif_dirs;
  for (std::size_t k = 0; k < gif_dirs.size(); ++k) {
    scan_gif_directory(state, gif_dirs[k], std::span(gif_dirs).subspan(k + 1));
    console.check_output();
  }
  if (state.any_valid) {
    scan_duplicates(state);
    console.check_output();
    // A run's report listing is read from the table while the DIR files are annotated.
    if (!state.check) read_listing_ahead(state);
    annotate_dir_files(state, state.plan, destination);
    console.check_output();
  } else {
    show_no_gifs_note(state.console);
  }
  state.console.new_line();
  if (state.check) return finish_run(state, 0);  // a check writes no reports and keeps no lists
  if (!state.missing_folders.empty()) {
    show_missing_folders(state);
    return finish_run(state, state.dir_files_left ? kFaultExitStatus : kMissingFolderStatus);
  }
  write_reports(state);
  put_lists_in_place(state);
  if (state.settings.report_selection == 0) state.console.new_line();
  show_closing_cautions(state);
  // A DIR file left without its tags: the run did not do all it was asked.
  return finish_run(state, state.dir_files_left ? kFaultExitStatus : 0);
}

}  // namespace

int run_pixtal(RunState& state, std::string_view command_tail) {
  try {
    return run_phases(state, command_tail);
  } catch (const CheckedError& error) {
    show_checked_error(state, error);
    return finish_run(state, 1);
  }
}

void delete_work_files(const RunState& state) {
  for (std::string_view name : kWorkFiles) dos::delete_own_file(state.work_name(name));
  for (const RunList& list : kRunLists) dos::delete_own_file(state.work_name(list.work_file));
}
