// What pixtal --check finds, written as it is found: the new content the DIR annotation makes for
// each DIR file, compared as it is made (a unified diff); then what the scan and the DIR entries
// tell a sysop (why an entry gets no tag, the duplicates with their folders, the damaged files);
// then an error or fault that stopped the run. A plain report.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "process/standard_output.h"
#include "reporter/check_list.h"
#include "reporter/check_report_writer.h"
#include "reporter/dir_file_diff.h"
#include "reporter/dir_file_output.h"
#include "reporter/picture_findings.h"
#include "reporter/run_state.h"

class CheckReport {
 public:
  // The report goes to `out`; its lists are kept in `work_folder` (the check's private folder).
  CheckReport(TextOutput& out, const std::string& work_folder);
  ~CheckReport();
  CheckReport(const CheckReport&) = delete;
  CheckReport& operator=(const CheckReport&) = delete;

  // The configuration as read.
  void configuration_read(const RunState& state);
  // One file line of a listing as the scan read it.
  void scanned(const ScannedFile& file);
  // Where the annotation puts the new content of one DIR file (`name` as listed, `file_name`
  // the name it is opened by); valid until the next DIR file or the end of the report.
  DirFileOutput& new_content(const std::string& name, const std::string& file_name);
  // The two lines of an error that stopped the run.
  void error(std::string_view first, std::string_view second);
  // A fault that stopped the run.
  void fault(std::string_view message);

  // Ends the report for the run of `state`; gives the exit status: 0 when no DIR file would
  // change, 1 when some would, 2 when there is trouble (the run would stop, a picture folder is
  // missing or cannot be read).
  int write(const RunState& state);

 private:
  class CheckedDirFile;
  void heading();
  void dir_files_before(const std::string& name);
  void dir_file_done(const std::string& name, const DirFileDiff::Outcome& outcome);
  void entry_line(const std::string& dir_name, std::string_view line);
  void entries_of(const std::string& dir_name);
  void write_missing_folders(const RunState& state);
  void write_hidden_files();
  void write_unlisted();
  void write_duplicates();
  void write_damaged();
  void write_ending(bool stopped);

  ReportWriter report_;
  std::string config_name_;
  bool configuration_read_ = false;
  bool heading_written_ = false;
  std::vector<std::string> gif_dirs_;
  std::vector<std::string> dir_names_;  // as listed, in list order
  std::size_t next_dir_ = 0;            // the first not yet reported
  std::vector<bool> annotated_;         // by list place: its lines were read by a diff
  int changed_ = 0;
  std::unique_ptr<CheckedDirFile> open_;  // the DIR file annotated last
  std::string annotating_;                // its name until its content has ended
  PictureFindings findings_;
  CheckList off_line_, untagged_;
  std::vector<std::string> stop_lines_;  // the error's two lines, or the fault line
};
