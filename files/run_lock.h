// The advisory locks of a run of pixtal or pix-off: the current folder (its work files) is held
// for the whole run; the folder of a DIR file (a rewrite renames a new file into that folder, so
// the folder is what stays the same) is held while the run tidies it at the start and while it
// rewrites a file there, so a run holds a bounded number of open files however many folders the
// board has. Both programs take the same locks, so two runs over one board exclude each other; the
// kernel drops them when the process ends, so a killed run never blocks the next. Taking a lock
// changes no file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "files/host_path.h"

// A lock that another run holds: the one line that says what is busy.
struct Busy : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace dos {

// A folder's lock for a while, let go when the hold goes.
class FolderHold {
 public:
  FolderHold() = default;
  explicit FolderHold(int handle) : handle_(handle) {}
  ~FolderHold();
  FolderHold(FolderHold&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  FolderHold& operator=(FolderHold&& other) noexcept;
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

 private:
  int handle_ = -1;
};

class RunLock {
 public:
  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Locks the current folder (its work files) for the rest of the run, named "the folder <its
  // real path>".
  void lock_current_folder();
  bool holds_current_folder() const { return current_ >= 0; }

  // Locks the folder until the hold goes; the current folder, which this run holds already, gives
  // an empty hold. A folder that another run holds is Busy: "<name> is busy: another run of pixtal
  // or pix-off holds it; nothing was changed"; any other failure is a Fault "cannot lock <name>:
  // <cause>". The name says what the folder is to the sysop ("DIR file DIR1").
  FolderHold hold_folder(const HostPath& folder, std::string_view name);

 private:
  int current_ = -1;
  FileStatus current_status_;
};

}  // namespace dos
