// Whole reads and writes on open files.
#include "process/full_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd output{fd, POLLOUT, 0};
      // Waits without a time limit until the output takes bytes again, where retrying at once
      // would keep the processor busy. The result is not needed: the next write reports any error.
      poll(&output, 1, -1);
      continue;
    }
    if (n < 0) return false;
    // Without this a write that takes nothing would repeat for ever. It sets no errno either, so
    // one is given for the caller's message.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool pwrite_all(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    // Moves along with the bytes left: if 4 of 10 bytes at offset 100 are taken, the other 6 go to
    // 104.
    offset += n;
  }
  return true;
}

ssize_t pread_full(int fd, char* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // An error gives -1 even when earlier rounds have read bytes; their count is dropped.
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

void write_standard_error(std::string_view bytes) {
  write_all(STDERR_FILENO, bytes);
}
