// pixlst on the picture folders, each listing read through a pipe as it is written. The next
// folder's lister is started ahead, so that it lists while the current listing goes into the
// picture table: at most two listers run at a time, and each folder's screen lines still come in
// their order, since a listing is read only in its folder's turn.
#pragma once

#include <memory>
#include <string>

#include "process/program_output.h"

class FolderListers {
 public:
  // The lister of the folder template: the one started ahead for it, or one started now. One that
  // cannot be started is the Fault "cannot start <program>: <cause>".
  std::unique_ptr<ProgramOutput> take(const std::string& program, const std::string& file_template);
  // Starts the lister of the folder whose turn comes next. One that cannot be started is left to
  // its turn, where take gives the fault, so the fault stands below that folder's own line.
  void start_ahead(const std::string& program, const std::string& file_template);
  // Ends the lister started ahead for the template, when there is one: its folder is not listed.
  void drop(const std::string& program, const std::string& file_template);

 private:
  std::string ahead_program_;
  std::string ahead_template_;
  std::unique_ptr<ProgramOutput> ahead_;
};
