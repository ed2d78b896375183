// What pixtal --check finds: the new content the DIR annotation made for each DIR file, an error
// or fault that stopped the run, and, from the folders and from the lists the run made in its
// private folder, what a sysop should know. Written as a plain report.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "process/standard_output.h"
#include "reporter/dir_file_output.h"
#include "reporter/run_state.h"

class CheckReport {
 public:
  CheckReport();
  ~CheckReport();
  CheckReport(const CheckReport&) = delete;
  CheckReport& operator=(const CheckReport&) = delete;

  // The configuration as read: the picture folders are taken from the list slots.
  void configuration_read(RunState& state);
  // Where the annotation puts the new content of one DIR file (`name` as listed, `file_name` the
  // name it is opened by); valid until the report is written.
  DirFileOutput& new_content(const std::string& name, const std::string& file_name);
  // The two lines of an error that stopped the run.
  void error(std::string_view first, std::string_view second);
  // A fault that stopped the run.
  void fault(std::string_view message);

  // Writes the report for the run of `state` (in its work folder); gives the exit status: 0 when
  // no DIR file would change, 1 when some would, 2 when there is trouble (the run would stop, a
  // picture folder is missing or cannot be read).
  int write(const RunState& state, TextOutput& out);

 private:
  struct DirResult;
  std::vector<std::string> gif_dirs_;
  bool configuration_read_ = false;
  std::vector<std::unique_ptr<DirResult>> results_;
  std::vector<std::string> stop_lines_;  // the error's two lines, or the fault line
};
