// Where a console renderer's bytes go.
#include "console/output_target.h"

#include <cerrno>

#include "process/full_io.h"

void OutputTarget::send(std::string& bytes) {
  if (bytes.empty()) return;
  if (sink_ != nullptr) {
    *sink_ += bytes;
  } else if (error_ == 0 && !write_all(fd_, bytes)) {
    error_ = errno;
  }
  // Emptied after a failed write too, so bytes that cannot be sent do not pile up.
  bytes.clear();
}
