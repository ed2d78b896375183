// Standard output through a block buffer, or unbuffered on a terminal.
#include "common/standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// write may take only part of the bytes, so the loop goes on with the rest; an interrupted call is
// repeated, another failure drops what is left.
void write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

StandardOutput::StandardOutput() : terminal_(isatty(STDOUT_FILENO) == 1) {
  if (!terminal_) buffer_.reserve(kBlockSize);
}

StandardOutput::~StandardOutput() {
  flush();
}

void StandardOutput::write(std::string_view bytes) {
  if (terminal_) {
    write_all(bytes);
    return;
  }
  if (buffer_.size() + bytes.size() > kBlockSize) flush();
  // The buffer is empty by now, so a piece of a whole block or more can go out directly without
  // overtaking earlier text.
  if (bytes.size() >= kBlockSize) {
    write_all(bytes);
    return;
  }
  buffer_.append(bytes);
}

void StandardOutput::flush() {
  write_all(buffer_);
  buffer_.clear();
}
