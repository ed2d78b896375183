// The state of one pixtal run that the phases share: the validated configuration, the list slots,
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

#include "common/console.h"
#include "common/run_lock.h"
#include "reporter/colour_codes.h"
#include "reporter/folder_listers.h"
#include "reporter/picture_table.h"

struct RunSettings {
  std::string config_name;
  std::string dir_list_name;
  std::string report_title;
  int report_selection = 0;
  int bar_column = 0;
  std::string report_subtitle;
  std::string line_style;
  std::string colour_style;
  // gif_dirs are list slots 1 to list_count while the scan runs.
};

// Text slots numbered from 1 and the count of slots in use: as many as a list needs (a board may
// have hundreds of DIR files).
class ListSlots {
 public:
  void reset_count() { list_count_ = 0; }
  // Adds 1 to the count; the slot it reaches is made when it is new.
  void count_up();
  void count_down() { --list_count_; }
  int list_count() const { return list_count_; }
  // Slot n; a slot number outside 1 to the slots made so far is a Fault.
  std::string& slot(int n);
  // Empties slots 1 to list_count.
  void empty_slots();

 private:
  std::vector<std::string> slots_;
  int list_count_ = 0;
};

class CheckReport;

struct RunState {
  // `work_folder`: where the run keeps its work files and writes PIXTAL.BAD and PIXTAL.DUP; empty
  // for the current folder (a check gives its private folder).
  explicit RunState(Console& console, std::string work_folder = {})
      : console(console), work_folder(std::move(work_folder)), table(work_name("PIXTAL.$$2")) {}

  // The name of a file the run makes under its own fixed name, in the work folder.
  std::string work_name(std::string_view name) const {
    return work_folder.empty() ? std::string(name) : work_folder + "/" + std::string(name);
  }

  Console& console;
  const std::string work_folder;
  RunSettings settings;
  ListSlots list;
  ColourCodes colour_codes = ColourCodes::ansi();
  std::int64_t bad_count = 0;
  bool any_valid = false;
  bool duplicates_found = false;
  // The picture folders scanned so far, as picture_folder_identity gives them.
  std::set<std::string> scanned_folders;
  // The entries of picture folders that do not exist or cannot be read, in list order.
  std::vector<std::string> missing_folders;
  PictureTable table;
  std::string lister_program;  // pixlst, found at start-up
  // Set for pixtal --check: the DIR files' new content goes there instead of into the DIR files,
  // and the reports are not written.
  CheckReport* check = nullptr;
  FolderListers listers;  // the lister started ahead for the next folder
  // The locks over the work files and the DIR files' folders, held to the end of the run.
  dos::RunLock lock;
  // DIR files left as they were because they kept changing while they were rewritten.
  int dir_files_left = 0;
  // The clock of the report headings; tests fix it.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
};
