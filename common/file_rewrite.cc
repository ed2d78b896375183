// Safe rewriting of an existing file: compare as written, switch to a temporary file at the first
// difference, and rename it over the file at commit.
#include "common/file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "common/dos_files.h"
#include "common/fault.h"
#include "common/full_io.h"
#include "common/interrupt.h"

namespace dos {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

FileRewrite::FileRewrite(std::string_view dos_name) : name_(dos_name) {
  target_ = host_path(dos_name);
  struct stat st;
  if (lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The temporary file must sit beside the real file, so the rename replaces it, not the link.
    char* real = realpath(target_.c_str(), nullptr);
    if (!real) system_fault("cannot open", name_);
    target_ = real;
    std::free(real);
  }
  original_fd_ = open(target_.c_str(), O_RDONLY | O_CLOEXEC);
  if (original_fd_ < 0) system_fault("cannot open", name_);
  if (fstat(original_fd_, &st) != 0) system_fault("cannot open", name_);
  if (!S_ISREG(st.st_mode)) fault("cannot rewrite " + name_ + ": not an ordinary file");
}

FileRewrite::~FileRewrite() {
  if (temporary_fd_ >= 0) close(temporary_fd_);
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    set_interrupt_temporary_file(nullptr);
  }
  if (original_fd_ >= 0) close(original_fd_);
}

void FileRewrite::write(std::string_view bytes) {
  while (temporary_fd_ < 0 && !bytes.empty()) {
    if (compare_pos_ == compare_.size()) {
      compare_.resize(kBlock);
      ssize_t got = pread_full(original_fd_, compare_.data(), kBlock, static_cast<off_t>(matched_));
      if (got < 0) system_fault("cannot read", name_);
      compare_.resize(static_cast<std::size_t>(got));
      compare_pos_ = 0;
      if (got == 0) {
        start_temporary();
        break;
      }
    }
    std::size_t n = std::min(bytes.size(), compare_.size() - compare_pos_);
    auto old_start = compare_.begin() + static_cast<std::ptrdiff_t>(compare_pos_);
    std::size_t equal = static_cast<std::size_t>(
        std::mismatch(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), old_start)
            .first -
        bytes.begin());
    matched_ += equal;
    compare_pos_ += equal;
    bytes.remove_prefix(equal);
    if (equal < n) start_temporary();
  }
  if (bytes.empty()) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBlock) flush();
}

void FileRewrite::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void FileRewrite::start_temporary() {
  std::string folder = folder_of(target_);
  std::string base = target_.substr(target_.rfind('/') + 1);
  // A hidden name, so no directory search sees the temporary file.
  std::string pattern = folder + "/." + base.substr(0, NAME_MAX - 16) + ".XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) system_fault("cannot rewrite", name_);
  temporary_fd_ = fd;
  temporary_ = path.data();
  set_interrupt_temporary_file(temporary_.c_str());
  changed_ = true;

  std::string block(kBlock, '\0');
  for (std::uint64_t copied = 0; copied < matched_;) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, matched_ - copied));
    ssize_t got = pread_full(original_fd_, block.data(), want, static_cast<off_t>(copied));
    if (got < 0) system_fault("cannot read", name_);
    if (static_cast<std::size_t>(got) != want) fault("cannot rewrite " + name_ + ": file shrank");
    if (!write_all(temporary_fd_, std::string_view(block.data(), want)))
      system_fault("cannot write", name_);
    copied += want;
  }
}

void FileRewrite::flush() {
  if (temporary_fd_ < 0 || buffer_.empty()) return;
  bool written = write_all(temporary_fd_, buffer_);
  buffer_.clear();
  if (!written) system_fault("cannot write", name_);
}

void FileRewrite::commit() {
  if (committed_) return;
  if (temporary_fd_ < 0) {
    // Everything written equals the old content so far: the file changes only if it is longer.
    char probe;
    ssize_t more = compare_pos_ < compare_.size()
                       ? 1
                       : pread_full(original_fd_, &probe, 1, static_cast<off_t>(matched_));
    if (more < 0) system_fault("cannot read", name_);
    if (more == 0) {
      committed_ = true;
      changed_ = false;
      close(original_fd_);
      original_fd_ = -1;
      return;
    }
    start_temporary();
  }
  flush();
  struct stat old;
  if (fstat(original_fd_, &old) != 0) system_fault("cannot rewrite", name_);
  if (fsync(temporary_fd_) != 0) system_fault("cannot write", name_);
  // Ownership can be kept only by a privileged user or within the owner's groups.
  if (fchown(temporary_fd_, old.st_uid, old.st_gid) != 0) {
    (void)fchown(temporary_fd_, static_cast<uid_t>(-1), old.st_gid);
  }
  if (fchmod(temporary_fd_, old.st_mode & 07777) != 0) system_fault("cannot rewrite", name_);
  int fd = temporary_fd_;
  temporary_fd_ = -1;
  if (close(fd) != 0 && errno != EINTR) system_fault("cannot write", name_);
  if (rename(temporary_.c_str(), target_.c_str()) != 0) system_fault("cannot rewrite", name_);
  set_interrupt_temporary_file(nullptr);
  temporary_.clear();
  committed_ = true;
  changed_ = true;
  close(original_fd_);
  original_fd_ = -1;
  // The rename itself reaches the disk with the folder.
  int folder_fd = open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    (void)fsync(folder_fd);
    close(folder_fd);
  }
}

}  // namespace dos
