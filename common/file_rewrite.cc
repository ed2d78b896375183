// Safe rewriting of an existing file: compare as written, switch to a temporary file at the first
// difference, and rename it over the file at commit.
#include "common/file_rewrite.h"

#include <algorithm>
#include <cerrno>

#include "common/dos_files.h"
#include "common/fault.h"
#include "common/file_system.h"
#include "common/interrupt.h"

namespace dos {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kNameMax = 255;

}  // namespace

FileRewrite::FileRewrite(const DosName& name) : name_(name.text()) {
  FileSystem& fs = file_system();
  target_ = resolve(name);
  FileStatus st;
  if (fs.status(target_, false, st) && st.kind == FileKind::link) {
    // The temporary file must sit beside the real file, so the rename replaces it, not the link.
    HostPath real;
    if (!fs.real_path(target_, real)) system_fault("cannot open", name_);
    target_ = real;
  }
  original_fd_ = fs.open(target_, OpenMode::read);
  if (original_fd_ < 0) system_fault("cannot open", name_);
  if (!fs.status_of(original_fd_, st)) system_fault("cannot open", name_);
  if (st.kind != FileKind::regular) fault("cannot rewrite " + name_ + ": not an ordinary file");
}

FileRewrite::~FileRewrite() {
  FileSystem& fs = file_system();
  if (temporary_fd_ >= 0) fs.close(temporary_fd_);
  if (!temporary_.empty()) {
    fs.remove(temporary_);
    set_interrupt_temporary_file(nullptr);
  }
  if (original_fd_ >= 0) fs.close(original_fd_);
}

void FileRewrite::write(std::string_view bytes) {
  while (temporary_fd_ < 0 && !bytes.empty()) {
    if (compare_pos_ == compare_.size()) {
      compare_.resize(kBlock);
      std::int64_t got = file_system().read_at(original_fd_, compare_.data(), kBlock, matched_);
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
  FileSystem& fs = file_system();
  // A hidden name, so no directory search sees the temporary file.
  std::string base(target_.final_part());
  HostPath temporary = target_.folder() / ("." + base.substr(0, kNameMax - 9) + ".rewrite");
  int fd = fs.open(temporary, OpenMode::create_new);
  if (fd < 0 && errno == EEXIST) {
    // Left by a run that was killed: never written through (it may be a link), made anew.
    if (!fs.remove(temporary)) system_fault("cannot rewrite", name_);
    fd = fs.open(temporary, OpenMode::create_new);
  }
  if (fd < 0) system_fault("cannot rewrite", name_);
  temporary_fd_ = fd;
  temporary_ = temporary;
  set_interrupt_temporary_file(temporary_.c_str());
  changed_ = true;

  std::string block(kBlock, '\0');
  for (std::uint64_t copied = 0; copied < matched_;) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, matched_ - copied));
    std::int64_t got = fs.read_at(original_fd_, block.data(), want, copied);
    if (got < 0) system_fault("cannot read", name_);
    if (static_cast<std::size_t>(got) != want) fault("cannot rewrite " + name_ + ": file shrank");
    if (!fs.write(temporary_fd_, std::string_view(block.data(), want)))
      system_fault("cannot write", name_);
    copied += want;
  }
}

void FileRewrite::flush() {
  if (temporary_fd_ < 0 || buffer_.empty()) return;
  bool written = file_system().write(temporary_fd_, buffer_);
  buffer_.clear();
  if (!written) system_fault("cannot write", name_);
}

void FileRewrite::commit() {
  if (committed_) return;
  FileSystem& fs = file_system();
  if (temporary_fd_ < 0) {
    // Everything written equals the old content so far: the file changes only if it is longer.
    char probe;
    std::int64_t more =
        compare_pos_ < compare_.size() ? 1 : fs.read_at(original_fd_, &probe, 1, matched_);
    if (more < 0) system_fault("cannot read", name_);
    if (more == 0) {
      committed_ = true;
      changed_ = false;
      fs.close(original_fd_);
      original_fd_ = -1;
      return;
    }
    start_temporary();
  }
  flush();
  FileStatus old;
  if (!fs.status_of(original_fd_, old)) system_fault("cannot rewrite", name_);
  if (!fs.sync(temporary_fd_)) system_fault("cannot write", name_);
  if (!fs.set_permissions(temporary_fd_, old)) system_fault("cannot rewrite", name_);
  int fd = temporary_fd_;
  temporary_fd_ = -1;
  if (!fs.close(fd)) system_fault("cannot write", name_);
  if (!fs.rename(temporary_, target_)) system_fault("cannot rewrite", name_);
  set_interrupt_temporary_file(nullptr);
  temporary_ = HostPath();
  committed_ = true;
  changed_ = true;
  fs.close(original_fd_);
  original_fd_ = -1;
  // The rename itself reaches the disk with the folder; the new content is complete either way.
  (void)fs.sync_folder(target_.folder());
}

}  // namespace dos
