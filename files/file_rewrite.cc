// Safe rewriting of a file: compare as written, switch to a temporary file at the first
// difference, and rename it over the file at commit, while the file is still what was read.
#include "files/file_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/dos_files.h"
#include "process/fault.h"
#include "process/interrupt.h"

namespace dos {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kNameMax = 255;
constexpr std::string_view kMark = ".pixtal-new";

HostPath temporary_beside(const HostPath& target) {
  std::string base(target.final_part());
  return target.folder() / ("." + base.substr(0, kNameMax - 1 - kMark.size()) + std::string(kMark));
}

bool is_leftover(std::string_view name) {
  return name.size() > kMark.size() + 1 && name.front() == '.' && name.ends_with(kMark);
}

// The real file behind a name: a symbolic link is followed, so the link itself stays.
HostPath real_file(const DosName& name, std::string_view shown) {
  FileSystem& fs = file_system();
  HostPath target = resolve(name);
  FileStatus st;
  if (fs.status(target, false, st) && st.kind == FileKind::link) {
    HostPath real;
    if (!fs.real_path(target, real)) system_fault("cannot open", shown);
    target = real;
  }
  return target;
}

}  // namespace

FileRewrite::FileRewrite(const DosName& name) : name_(name.text()) {
  target_ = real_file(name, name_);
  FileSystem& fs = file_system();
  // A FIFO or a device is refused before it is opened: opening a FIFO would wait for ever.
  FileStatus st;
  if (fs.status(target_, true, st) && st.kind != FileKind::regular)
    fault("cannot rewrite " + name_ + ": not an ordinary file");
  original_fd_ = fs.open(target_, OpenMode::read);
  if (original_fd_ < 0) system_fault("cannot open", name_);
  if (!fs.status_of(original_fd_, st)) system_fault("cannot open", name_);
  if (st.kind != FileKind::regular) fault("cannot rewrite " + name_ + ": not an ordinary file");
}

FileRewrite::FileRewrite(const HostPath& path, std::string_view shown_name, bool may_be_new)
    : name_(shown_name), target_(path) {
  FileSystem& fs = file_system();
  FileStatus st;
  if (fs.status(target_, false, st) && st.kind == FileKind::link) {
    HostPath real;
    if (fs.real_path(target_, real)) target_ = real;
  }
  if (fs.status(target_, true, st) && st.kind != FileKind::regular)
    fault("cannot rewrite " + name_ + ": not an ordinary file");
  original_fd_ = fs.open(target_, OpenMode::read);
  if (original_fd_ < 0) {
    if (errno == ENOENT && may_be_new) return;
    system_fault("cannot open", name_);
  }
  if (!fs.status_of(original_fd_, st)) system_fault("cannot open", name_);
  if (st.kind != FileKind::regular) fault("cannot rewrite " + name_ + ": not an ordinary file");
}

FileRewrite::~FileRewrite() {
  discard_temporary();
  if (original_fd_ >= 0) file_system().close(original_fd_);
}

void FileRewrite::discard_temporary() {
  FileSystem& fs = file_system();
  if (temporary_fd_ >= 0) fs.close(temporary_fd_);
  temporary_fd_ = -1;
  if (!temporary_.empty()) {
    fs.remove(temporary_);
    set_interrupt_temporary_file(nullptr);
  }
  temporary_ = HostPath();
}

void FileRewrite::write(std::string_view bytes) {
  if (original_fd_ < 0 && temporary_fd_ < 0) start_temporary();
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

void FileRewrite::write_rest_of_old(std::uint64_t offset) {
  if (original_fd_ < 0) return;
  std::string block(kBlock, '\0');
  for (;;) {
    std::int64_t got = file_system().read_at(original_fd_, block.data(), kBlock, offset);
    if (got < 0) system_fault("cannot read", name_);
    if (got == 0) return;
    write(std::string_view(block.data(), static_cast<std::size_t>(got)));
    offset += static_cast<std::uint64_t>(got);
  }
}

void FileRewrite::start_temporary() {
  FileSystem& fs = file_system();
  // A hidden name, so no directory search sees the temporary file.
  HostPath temporary = temporary_beside(target_);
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
  copy_old(0, matched_);
}

// Copies bytes `from` to `to` of the old file into the temporary file.
void FileRewrite::copy_old(std::uint64_t from, std::uint64_t to) {
  FileSystem& fs = file_system();
  std::string block(kBlock, '\0');
  for (std::uint64_t copied = from; copied < to;) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, to - copied));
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

// The temporary file, complete, replaces the file: flushed, given the old file's permissions,
// owner and group (none for a new file), closed and renamed.
void FileRewrite::put_in_place(const FileStatus& like) {
  FileSystem& fs = file_system();
  flush();
  if (!fs.sync(temporary_fd_)) system_fault("cannot write", name_);
  if (original_fd_ >= 0 && !fs.set_permissions(temporary_fd_, like))
    system_fault("cannot keep the permissions, owner and group of", name_);
  int fd = temporary_fd_;
  temporary_fd_ = -1;
  if (!fs.close(fd)) system_fault("cannot write", name_);
  if (!fs.rename(temporary_, target_)) system_fault("cannot rewrite", name_);
  set_interrupt_temporary_file(nullptr);
  temporary_ = HostPath();
}

// The old file changed between the last look at it and the rename (an upload appended to it):
// its whole content, the change included, goes back in place of the new content.
void FileRewrite::put_old_content_back() {
  FileSystem& fs = file_system();
  FileStatus now;
  if (!fs.status_of(original_fd_, now)) system_fault("cannot rewrite", name_);
  buffer_.clear();
  matched_ = 0;
  start_temporary();
  copy_old(0, now.size);
  put_in_place(now);
}

bool FileRewrite::commit() {
  if (committed_) return true;
  FileSystem& fs = file_system();
  if (temporary_fd_ < 0) {
    // Everything written equals the old content so far: the file changes only if it is longer.
    char probe;
    std::int64_t more = original_fd_ < 0 ? 1
                        : compare_pos_ < compare_.size()
                            ? 1
                            : fs.read_at(original_fd_, &probe, 1, matched_);
    if (more < 0) system_fault("cannot read", name_);
    if (more == 0) {
      committed_ = true;
      changed_ = false;
      fs.close(original_fd_);
      original_fd_ = -1;
      return true;
    }
    start_temporary();
  }
  FileStatus old;
  if (original_fd_ >= 0 && !fs.status_of(original_fd_, old)) system_fault("cannot rewrite", name_);
  if (expected_) {
    // Just before the replace: the file must still be the one read, as it was read.
    FileStatus now;
    if (!fs.status(target_, true, now)) system_fault("cannot rewrite", name_);
    if (!now.same_state(*expected_) || !old.same_state(*expected_)) {
      discard_temporary();
      return false;
    }
  }
  put_in_place(old);
  committed_ = true;
  changed_ = true;
  bool kept = true;
  if (expected_) {
    FileStatus after;
    if (!fs.status_of(original_fd_, after)) system_fault("cannot rewrite", name_);
    // Renamed over, the old file has lost its name (a change of its status): only its content
    // counts.
    if (!after.same_content(*expected_)) {
      put_old_content_back();
      changed_ = false;
      kept = false;
    }
  }
  if (original_fd_ >= 0) fs.close(original_fd_);
  original_fd_ = -1;
  // The rename itself reaches the disk with the folder; the new content is complete either way.
  (void)fs.sync_folder(target_.folder());
  return kept;
}

HostPath check_rewritable(const DosName& name) {
  FileSystem& fs = file_system();
  const std::string shown(name.text());
  HostPath target = real_file(name, shown);
  FileStatus st;
  if (!fs.status(target, true, st)) system_fault("cannot open", shown);
  if (st.kind != FileKind::regular) fault("cannot rewrite " + shown + ": not an ordinary file");
  if (!fs.may_write(target)) system_fault("cannot rewrite", shown);
  if (!fs.may_give(st)) {
    system_fault("cannot rewrite", shown + ": its owner and group (user " +
                                       std::to_string(st.owner) + ", group " +
                                       std::to_string(st.group) + ") cannot be kept");
  }
  return target;
}

void remove_leftover_rewrites(const HostPath& folder) {
  FileSystem& fs = file_system();
  int handle = fs.open_folder(folder);
  if (handle < 0) system_fault("cannot read the folder", folder.text());
  std::vector<std::string> leftovers;
  bool read = fs.read_folder(handle, [&leftovers](const FolderEntry& entry) {
    if (is_leftover(entry.name)) leftovers.emplace_back(entry.name);
  });
  int error = errno;
  fs.close(handle);
  errno = error;
  if (!read) system_fault("cannot read the folder", folder.text());
  for (const std::string& name : leftovers) {
    if (!fs.remove(folder / name) && errno != ENOENT)
      system_fault("cannot delete", (folder / name).text());
  }
}

}  // namespace dos
