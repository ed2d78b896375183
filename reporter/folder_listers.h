// pixlst on the picture folders, each listing read through a pipe as it is written. The listers
// of the next folders are started ahead, so that they list while the current listing goes into
// the picture table: at most kAhead + 1 listers run at a time, and each folder's screen lines
// still come in their order, since a listing is read only in its folder's turn.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>

#include "process/program_output.h"

class FolderListers {
 public:
  // Listers started ahead of the one whose listing is read.
  static constexpr std::size_t kAhead = 3;

  // The lister of the folder template: the one started ahead for it, or one started now. One that
  // cannot be started is the Fault "cannot start <program>: <cause>".
  std::unique_ptr<ProgramOutput> take(const std::string& program, const std::string& file_template);
  // Starts the listers of the folders whose turns come next, given in their order, so that up to
  // kAhead of them run. One that cannot be started is left to its turn, where take gives the
  // fault, so the fault stands below that folder's own line.
  void start_ahead(const std::string& program, std::span<const std::string> next_templates);
  // Ends the lister started ahead for the template, when there is one: its folder is not listed.
  void drop(const std::string& program, const std::string& file_template);

 private:
  struct Ahead {
    std::string program;
    std::string file_template;
    std::unique_ptr<ProgramOutput> lister;  // none when it could not be started
  };
  // The listers started ahead, in the order of their folders' turns.
  std::deque<Ahead> ahead_;
};
