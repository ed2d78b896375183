// Standard output through a block buffer, or unbuffered on a terminal.
#include "process/standard_output.h"

#include <unistd.h>

#include <cerrno>

#include "process/full_io.h"

namespace {

// Pieces gather in a string of at most one block, and every route to the descriptor ends in put,
// where a stored error turns later calls into no-ops.
constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

StandardOutput::StandardOutput() : terminal_(isatty(STDOUT_FILENO) == 1) {
  if (!terminal_) buffer_.reserve(kBlockSize);
}

StandardOutput::~StandardOutput() {
  flush();
}

void StandardOutput::write(std::string_view bytes) {
  if (terminal_) {
    put(bytes);
    return;
  }
  // Older bytes go out first, so a piece written directly below cannot overtake them.
  if (buffer_.size() + bytes.size() > kBlockSize) flush();
  if (bytes.size() >= kBlockSize) {
    put(bytes);
    return;
  }
  buffer_.append(bytes);
}

void StandardOutput::flush() {
  put(buffer_);
  buffer_.clear();
}

void StandardOutput::put(std::string_view bytes) {
  if (error_ == 0 && !bytes.empty() && !write_all(STDOUT_FILENO, bytes)) error_ = errno;
}
