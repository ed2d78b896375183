// Safe rewriting of a file: compare as written, switch to a temporary file at the first
// difference, and rename it over the file at commit, while the file is still what was read.
#include "files/file_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "files/dos_files.h"
#include "process/fault.h"
#include "process/interrupt.h"

namespace dos {

namespace {

constexpr std::size_t kFirstCompare = 16 * 1024;
constexpr std::size_t kNameMax = 255;
constexpr std::string_view kMark = ".pixtal-new";
constexpr int kMostSaveNames = 100;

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
  // Opened without waiting, then looked at: a FIFO or a device in its place is never read.
  FileStatus st;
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
    remove_interrupt_temporary_file(temporary_.text());
  }
  temporary_ = HostPath();
}

void FileRewrite::write(std::string_view bytes) {
  if (original_fd_ < 0 && temporary_fd_ < 0) start_temporary();
  while (temporary_fd_ < 0 && !bytes.empty()) {
    if (compare_pos_ == compare_.size()) {
      // Most new content differs within its first lines: the old is read a little at first.
      const std::size_t want = matched_ == 0 ? kFirstCompare : kBlock;
      compare_.resize(want);
      std::int64_t got = file_system().read_at(original_fd_, compare_.data(), want, matched_);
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
  keep(bytes);
}

void FileRewrite::write_line_further(std::string_view text) {
  // Most lines before the first change equal the old content whole.
  const std::size_t length = text.size() + 2;
  if (compare_.size() - compare_pos_ >= length &&
      std::string_view(compare_).substr(compare_pos_, text.size()) == text &&
      compare_[compare_pos_ + text.size()] == '\r' &&
      compare_[compare_pos_ + text.size() + 1] == '\n') {
    matched_ += length;
    compare_pos_ += length;
    return;
  }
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
  // Known to the interrupt before it exists, so no instant leaves it behind.
  add_interrupt_temporary_file(temporary.text());
  temporary_ = temporary;
  int fd = fs.open(temporary, OpenMode::create_new);
  if (fd < 0 && errno == EEXIST) {
    // Left by a run that was killed: never written through (it may be a link), made anew.
    if (!fs.remove(temporary)) system_fault("cannot rewrite", name_);
    fd = fs.open(temporary, OpenMode::create_new);
  }
  if (fd < 0) system_fault("cannot rewrite", name_);
  temporary_fd_ = fd;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kRoom);
  buffered_ = 0;
  changed_ = true;
  copy_old(0, matched_);
}

// Copies bytes `from` to `to` of the old file into the temporary file.
void FileRewrite::copy_old(std::uint64_t from, std::uint64_t to) {
  FileSystem& fs = file_system();
  // Mostly a few lines before the first change: room for no more than that.
  std::string block(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, to - from)), '\0');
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

// Into the buffer, each block written as it fills.
void FileRewrite::keep(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), kRoom - buffered_);
    std::memcpy(buffer_.get() + buffered_, bytes.data(), n);
    buffered_ += n;
    bytes.remove_prefix(n);
    if (buffered_ >= kBlock) flush();
  }
}

void FileRewrite::flush() {
  if (temporary_fd_ < 0 || buffered_ == 0) return;
  FileSystem& fs = file_system();
  bool written = fs.write(temporary_fd_, std::string_view(buffer_.get(), buffered_));
  buffered_ = 0;
  if (!written) system_fault("cannot write", name_);
  // The disk starts on each block as it is written, so the sync at the end waits for little; a
  // hint that failed changes nothing.
  (void)fs.start_sync(temporary_fd_);
}

// The new content, complete, on the disk with the old file's permissions, owner and group (none
// for a new file) and closed: the slow part, done before the last look at the old file, so that
// the look and the swap stand as close together as they can.
void FileRewrite::finish_temporary(const FileStatus& like) {
  FileSystem& fs = file_system();
  flush();
  if (original_fd_ >= 0 && !fs.set_permissions(temporary_fd_, like))
    system_fault("cannot keep the permissions, owner and group of", name_);
  if (!fs.sync(temporary_fd_)) system_fault("cannot write", name_);
  FileStatus made;
  if (!fs.status_of(temporary_fd_, made)) system_fault("cannot write", name_);
  made_ = made;
  int fd = temporary_fd_;
  temporary_fd_ = -1;
  if (!fs.close(fd)) system_fault("cannot write", name_);
}

void FileRewrite::forget_temporary() {
  remove_interrupt_temporary_file(temporary_.text());
  temporary_ = HostPath();
}

// Whether the file at the name and the old file are still the file read, as it was read.
bool FileRewrite::still_as_read() {
  FileSystem& fs = file_system();
  FileStatus now;
  FileStatus old;
  if (!fs.status(target_, true, now)) system_fault("cannot rewrite", name_);
  if (!fs.status_of(original_fd_, old)) system_fault("cannot rewrite", name_);
  return now.same_state(*expected_) && old.same_state(*expected_);
}

// The bytes of `from` after its first `offset` go on at the end of the file at the name, as an
// upload appends them: nobody's bytes are written over.
void FileRewrite::carry_over(int from, std::uint64_t offset) {
  FileSystem& fs = file_system();
  FileStatus source;
  if (!fs.status_of(from, source)) system_fault("cannot read", name_);
  if (source.size <= offset) return;
  int to = fs.open(target_, OpenMode::append);
  if (to < 0) system_fault("cannot write", name_);
  FileStatus place;
  if (!fs.status_of(to, place) || place.kind != FileKind::regular) {
    fs.close(to);
    fault("cannot write " + name_ + ": not an ordinary file");
  }
  std::string block(kBlock, '\0');
  bool done = true;
  for (std::uint64_t at = offset; done && at < source.size;) {
    std::int64_t got = fs.read_at(from, block.data(), kBlock, at);
    if (got <= 0) break;
    done = fs.write(to, std::string_view(block.data(), static_cast<std::size_t>(got)));
    at += static_cast<std::uint64_t>(got);
  }
  done = done && fs.sync(to);
  done = fs.close(to) && done;
  if (!done) system_fault("cannot write", name_);
}

// After the swap the temporary name holds what the name held at that instant. When that is the
// old file as read, it goes. Otherwise someone's change landed between the last look and the
// swap (an upload appended, an editor saved over the file): what they left goes back in place,
// by the same swap, and whatever reached the new content meanwhile goes on after it.
bool FileRewrite::settle_swap() {
  FileSystem& fs = file_system();
  FileStatus displaced;
  FileStatus old;
  if (!fs.status(temporary_, false, displaced)) system_fault("cannot rewrite", name_);
  if (!fs.status_of(original_fd_, old)) system_fault("cannot rewrite", name_);
  if (displaced.same_file(*expected_) && old.same_content(*expected_)) {
    if (!fs.remove(temporary_)) system_fault("cannot rewrite", name_);
    forget_temporary();
    return true;
  }
  if (!fs.exchange(temporary_, target_)) system_fault("cannot rewrite", name_);
  FileStatus back;
  if (!fs.status(temporary_, false, back)) system_fault("cannot rewrite", name_);
  if (!back.same_file(made_)) {
    // Saved over yet again between the two swaps: that file is kept under a name of its own.
    HostPath kept = keep_second_save();
    fault("cannot rewrite " + name_ + ": it was saved over twice while it was replaced; " +
          "the second save is in " + kept.text());
  }
  int made = fs.open(temporary_, OpenMode::read);
  if (made < 0) system_fault("cannot read", name_);
  try {
    carry_over(made, made_.size);
  } catch (...) {
    fs.close(made);
    throw;
  }
  fs.close(made);
  if (!fs.remove(temporary_)) system_fault("cannot rewrite", name_);
  forget_temporary();
  return false;
}

// The file at the temporary name, a save that no run may take for a leftover, moved to a visible
// name beside the file that names nothing yet (NAME.saved, NAME.saved2, ...). Where none can be
// had it stays at the temporary name, which then is no longer removed. Gives where it is.
HostPath FileRewrite::keep_second_save() {
  FileSystem& fs = file_system();
  HostPath at = temporary_;
  forget_temporary();
  std::string base(target_.final_part());
  for (int n = 1; n <= kMostSaveNames; ++n) {
    std::string suffix = n == 1 ? ".saved" : ".saved" + std::to_string(n);
    HostPath name = target_.folder() / (base.substr(0, kNameMax - suffix.size()) + suffix);
    if (fs.rename_new(at, name)) return name;
    if (errno != EEXIST) break;
  }
  return at;
}

// The old file, renamed over, may still gain bytes from a writer that had it open: they go on
// after the new content, which the caller then does again.
bool FileRewrite::take_late_changes() {
  FileSystem& fs = file_system();
  FileStatus old;
  if (!fs.status_of(original_fd_, old)) system_fault("cannot rewrite", name_);
  // Renamed over, the old file has lost its name (a change of its status): only its content
  // counts.
  if (old.same_content(*expected_)) return true;
  if (old.size <= expected_->size) {
    fault("cannot rewrite " + name_ +
          ": it was changed in place while it was replaced; check its content");
  }
  carry_over(original_fd_, expected_->size);
  return false;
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
  finish_temporary(old);
  bool kept = true;
  if (!expected_ || original_fd_ < 0) {
    if (!fs.rename(temporary_, target_)) system_fault("cannot rewrite", name_);
    forget_temporary();
  } else {
    // From the last look to the end of the swap no signal ends the run half way.
    InterruptsHeld held;
    if (!still_as_read()) {
      discard_temporary();
      return false;
    }
    if (fs.exchange(temporary_, target_)) {
      kept = settle_swap();
    } else {
      // A file system that cannot swap: the rename, whose instant is the one left open.
      if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        system_fault("cannot rewrite", name_);
      if (!fs.rename(temporary_, target_)) system_fault("cannot rewrite", name_);
      forget_temporary();
    }
    if (kept) kept = take_late_changes();
  }
  committed_ = true;
  changed_ = true;
  if (original_fd_ >= 0) fs.close(original_fd_);
  original_fd_ = -1;
  // The rename itself reaches the disk with the folder; the new content is complete either way.
  (void)fs.sync_folder(target_.folder());
  return kept;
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
