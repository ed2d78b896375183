// Where the DIR annotation puts the new content of each planned DIR file, chosen once for a run:
// the DIR file itself (rewrite_destination), or the check's record of it (pixtal --check).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "files/file_system.h"
#include "files/planned_file.h"
#include "files/run_lock.h"
#include "reporter/dir_file_output.h"

// How the new content of one DIR file ended.
enum class DirOutcome {
  done,               // in place, or nothing to change
  changed_meanwhile,  // the file changed while it was read (an upload): to be done again
  replaced,           // the listed name no longer leads to the planned file: left as it is
  busy,               // another run holds its folder now: left as it is
  may_not_write,      // its tags would change, but the run may not replace it: left as it is
};

// The new content of one DIR file, line by line, then finished.
class DirSink : public DirFileOutput {
 public:
  // After the last line. `tags_change`: the new content differs from the old in more than trailing
  // blanks and line ends; only then is the file replaced. `ctrl_z_offset`: where the old file's
  // text after a Ctrl-Z starts, which stays as it is.
  virtual DirOutcome finish(bool tags_change, std::optional<std::uint64_t> ctrl_z_offset) = 0;
};

class DirDestination {
 public:
  virtual ~DirDestination() = default;
  // The sink of a planned DIR file, whose content is read with status `as_read`. A rewrite that
  // puts a file in place under the name makes it the planned file.
  virtual std::unique_ptr<DirSink> start(dos::PlannedFile& file,
                                         const dos::FileStatus& as_read) = 0;
};

// A run's destination: each DIR file rewritten safely in place (files/file_rewrite.h) while its
// folder is locked, and only while its listed name still leads to the planned file.
std::unique_ptr<DirDestination> rewrite_destination(dos::RunLock& lock);
