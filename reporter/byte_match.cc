// Comparing a file with a stream of bytes, one block of the file at a time.
#include "reporter/byte_match.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "files/file_system.h"
#include "process/fault.h"

namespace {

constexpr std::size_t kBlock = 256 * 1024;

}  // namespace

ByteMatch::ByteMatch(const dos::HostPath& path, std::string shown_name)
    : shown_name_(std::move(shown_name)) {
  fd_ = dos::file_system().open(path, dos::OpenMode::read);
  if (fd_ < 0) system_fault("cannot open", shown_name_);
}

ByteMatch::~ByteMatch() {
  if (fd_ >= 0) dos::file_system().close(fd_);
}

// Replaces the block with the next one, so it may be called only when the old block is used up. A
// read of zero bytes sets `eof_`, and later calls return at once.
bool ByteMatch::fill() {
  if (eof_) return false;
  // Counts the old block before the resize below loses its length.
  offset_ += block_.size();
  block_.resize(kBlock);
  const std::int64_t got = dos::file_system().read(fd_, block_.data(), block_.size());
  if (got < 0) system_fault("cannot read", shown_name_);
  block_.resize(static_cast<std::size_t>(got));
  at_ = 0;
  eof_ = got == 0;
  return !eof_;
}

void ByteMatch::expect(std::string_view bytes) {
  while (!differs_ && !bytes.empty()) {
    if (at_ == block_.size() && !fill()) {
      differs_ = true;
      return;
    }
    // Compares no further than the shorter of the two, so neither the caller's pieces nor the
    // blocks need to line up.
    const std::size_t n = std::min(bytes.size(), block_.size() - at_);
    if (bytes.substr(0, n) != std::string_view(block_).substr(at_, n)) differs_ = true;
    at_ += n;
    bytes.remove_prefix(n);
  }
}

bool ByteMatch::matches(std::uint64_t end) {
  return !differs_ && offset_ + at_ == end;
}

// With the block used up, only another read can tell whether the file goes on.
bool ByteMatch::matches() {
  if (differs_) return false;
  return at_ == block_.size() && !fill();
}
