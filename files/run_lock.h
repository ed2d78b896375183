// The advisory locks a run of pixtal or pix-off holds for its whole length: on the current folder
// (its work files) and on the folder of every DIR file it rewrites (a rewrite renames a new file
// into that folder, so the folder is what stays the same). Both programs take the same locks, so
// two runs over one board exclude each other; the kernel drops them when the process ends, so a
// killed run never blocks the next. Taking a lock changes no file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "files/host_path.h"

// A lock that another run holds: the one line that says what is busy.
struct Busy : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace dos {

class RunLock {
 public:
  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Locks the folder for the rest of the run (one locked already is passed over). A folder that
  // another run holds is Busy: "<name> is busy: another run of pixtal or pix-off holds it; nothing
  // was changed"; any other failure is a Fault "cannot lock <name>: <cause>". The name says what
  // the folder is to the sysop ("DIR file DIR1").
  void lock_folder(const HostPath& folder, std::string_view name);
  // Locks the current folder (its work files), named "the folder <its real path>".
  void lock_current_folder();
  bool holds_current_folder() const { return holds_current_; }
  // The folders locked, in the order they were locked.
  std::vector<HostPath> folders() const;

 private:
  struct Held {
    HostPath folder;
    FileStatus status;
    int handle;
  };
  std::vector<Held> held_;
  bool holds_current_ = false;
};

}  // namespace dos
