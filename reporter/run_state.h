// The state of one pixtal run that the phases share: the validated configuration, the DIR files,
// the counts and flags of the scan, the colour codes, the picture table and the console.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/dir_plan.h"
#include "console/console.h"
#include "files/run_lock.h"
#include "reporter/colour_codes.h"
#include "reporter/dir_destination.h"
#include "reporter/folder_listers.h"
#include "reporter/picture_table.h"
#include "reporter/report_stats.h"
#include "reporter/scanned_file.h"

// Line 6 of the first configuration file: the report's rules drawn with the PC line character or
// with "=".
enum class LineStyle { ibm, ascii };
// Line 7: the colour report file coloured by ANSI sequences or by PCBoard's @X codes.
enum class ColourStyle { ansi, pcb };

struct RunSettings {
  std::string config_name;
  std::string dir_list_name;
  std::string report_title;
  int report_selection = 0;
  int bar_column = 0;
  std::string report_subtitle;
  LineStyle line_style = LineStyle::ibm;
  ColourStyle colour_style = ColourStyle::ansi;
  // The GIF directories, lines 8 on, upper-cased, in their order (a board may list hundreds).
  std::vector<std::string> gif_dirs;
};

class CheckReport;

struct RunState {
  // `folder`: where the run keeps its work files and writes PIXTAL.BAD and PIXTAL.DUP; empty for
  // the current folder (a check gives its private folder).
  explicit RunState(Console& shown_on, std::string folder = {})
      : console(shown_on), work_folder(std::move(folder)), table(work_name("PIXTAL.$$2")) {
    table.tally(
        [this](const PictureRecord& record, int weight) { count_record(stats, record, weight); });
  }
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The name of a file the run makes under its own fixed name, in the work folder.
  std::string work_name(std::string_view name) const {
    return work_folder.empty() ? std::string(name) : work_folder + "/" + std::string(name);
  }

  Console& console;
  const std::string work_folder;
  RunSettings settings;
  // The DIR files of the second configuration file, as it names them, read once.
  std::vector<std::string> dir_files;
  // Those DIR files resolved and checked once, before anything changes; the annotation acts on
  // exactly these.
  DirPlan plan;
  // Where the annotation puts the DIR files' new content, when not into the files themselves
  // (pixtal --check).
  DirDestination* dir_destination = nullptr;
  ColourCodes colour_codes = ColourCodes::ansi();
  std::int64_t bad_count = 0;
  bool any_valid = false;
  bool duplicates_found = false;
  // The picture folders scanned so far, as picture_folder_identity gives them.
  std::set<std::string> scanned_folders;
  // The entries of picture folders that do not exist or cannot be read, in list order.
  std::vector<std::string> missing_folders;
  PictureTable table;
  // The statistics of the pictures in the table, kept as it changes.
  ReportStats stats;
  std::string lister_program;  // pixlst, found at start-up
  // Set for pixtal --check: the DIR files' new content goes there instead of into the DIR files,
  // and the reports are not written.
  CheckReport* check = nullptr;
  // Given each file line of the listings as the scan reads it (pixtal --check).
  std::function<void(const ScannedFile&)> scanned_file;
  FolderListers listers;  // the listers started ahead for the next folders
  // The lock over the work files, held to the end of the run; the DIR files' folders are locked
  // through it while they are tidied and while a file in them is rewritten.
  dos::RunLock lock;
  // DIR files left as they were because they kept changing while they were rewritten.
  int dir_files_left = 0;
  // The clock of the report headings; tests fix it.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
};
