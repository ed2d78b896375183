// Run locks over folders, through the file system.
#include "files/run_lock.h"

#include <cerrno>

#include "process/fault.h"

namespace dos {

// Locks a folder by opening it and locking the handle, so closing the handle lets the lock go.
// RunLock keeps the current folder's handle and status, and hold_folder compares each folder with
// them; lock_current_folder therefore belongs before the holds.
FolderHold::~FolderHold() {
  if (handle_ >= 0) file_system().close(handle_);
}

FolderHold& FolderHold::operator=(FolderHold&& other) noexcept {
  if (this != &other) {
    // The old folder is let go before the new handle is taken over.
    if (handle_ >= 0) file_system().close(handle_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

RunLock::~RunLock() {
  if (current_ >= 0) file_system().close(current_);
}

namespace {

[[noreturn]] void give_up(int handle, std::string_view name) {
  // Closing may change errno, which decides below between Busy and a Fault.
  const int error = errno;
  file_system().close(handle);
  errno = error;
  if (error == EWOULDBLOCK || error == EAGAIN)
    throw Busy(std::string(name) +
               " is busy: another run of pixtal or pix-off holds it; nothing was changed");
  system_fault("cannot lock", name);
}

}  // namespace

FolderHold RunLock::hold_folder(const HostPath& folder, std::string_view name) {
  FileSystem& fs = file_system();
  const int handle = fs.open_folder(folder);
  if (handle < 0) system_fault("cannot lock", name);
  FileStatus status;
  if (!fs.status_of(handle, status)) give_up(handle, name);
  // A second lock of the folder this run holds would be refused by the first: one is enough.
  if (current_ >= 0 && current_status_.same_file(status)) {
    fs.close(handle);
    return FolderHold();
  }
  if (!fs.lock(handle)) give_up(handle, name);
  return FolderHold(handle);
}

void RunLock::lock_current_folder() {
  FileSystem& fs = file_system();
  HostPath here = HostPath::current_folder();
  HostPath real;
  if (!fs.real_path(here, real)) system_fault("cannot lock", "the current folder");
  const std::string name = "the folder " + real.text();
  const int handle = fs.open_folder(here);
  if (handle < 0) system_fault("cannot lock", name);
  if (!fs.status_of(handle, current_status_) || !fs.lock(handle)) give_up(handle, name);
  // Set only once the lock is held, so a failed attempt leaves holds_current_folder() false.
  current_ = handle;
}

}  // namespace dos
