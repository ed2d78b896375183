// Run locks over folders, through the file system.
#include "files/run_lock.h"

#include <cerrno>

#include "process/fault.h"

namespace dos {

RunLock::~RunLock() {
  for (const Held& held : held_) file_system().close(held.handle);
}

void RunLock::lock_folder(const HostPath& folder, std::string_view name) {
  FileSystem& fs = file_system();
  int handle = fs.open_folder(folder);
  if (handle < 0) system_fault("cannot lock", name);
  FileStatus status;
  if (!fs.status_of(handle, status)) {
    int error = errno;
    fs.close(handle);
    errno = error;
    system_fault("cannot lock", name);
  }
  for (const Held& held : held_) {
    // A second lock of one folder would be refused by the first: one is enough.
    if (held.status.same_file(status)) {
      fs.close(handle);
      return;
    }
  }
  if (!fs.lock(handle)) {
    int error = errno;
    fs.close(handle);
    errno = error;
    if (error == EWOULDBLOCK || error == EAGAIN)
      throw Busy(std::string(name) +
                 " is busy: another run of pixtal or pix-off holds it; nothing was changed");
    system_fault("cannot lock", name);
  }
  held_.push_back({folder, status, handle});
}

void RunLock::lock_current_folder() {
  HostPath here = HostPath::current_folder();
  HostPath real;
  if (!file_system().real_path(here, real)) system_fault("cannot lock", "the current folder");
  lock_folder(here, "the folder " + real.text());
  holds_current_ = true;
}

std::vector<HostPath> RunLock::folders() const {
  std::vector<HostPath> folders;
  for (const Held& held : held_) folders.push_back(held.folder);
  return folders;
}

}  // namespace dos
