// The counting, failing and stopping wrapper over a file system.
#include "tests/support/faulty_file_system.h"

#include <cerrno>

namespace dos {

// The gate each counted operation goes through before it reaches the inner file system. It numbers
// the call, shows it to the watcher, then stops or fails it if its number is the chosen one. On
// false the caller must return its own failure value without doing the work. The match is exact:
// with fail_at_ 3, call 3 fails and call 4 goes through again.
bool FaultyFileSystem::pass(std::string_view what, std::string_view path) {
  ++count_;
  if (watch_) watch_(count_, std::string(what) + " " + std::string(path));
  if (count_ == stop_at_ && stop_) {
    faulted_ = std::string(what) + " " + std::string(path);
    // Runs before the operation, so the files are left as the preceding calls made them. If it
    // returns, the call goes on and may still be failed below.
    stop_();
  }
  if (count_ != fail_at_) return true;
  faulted_ = std::string(what) + " " + std::string(path);
  // Set last, since building the strings above could change errno.
  errno = error_;
  return false;
}

// Remembers a file's length before its first write since the last sync. The key is device and
// inode, so two handles on one file share an entry. try_emplace keeps the first length: a file of
// 100 bytes that grows to 120 and then 150 stays noted as 100. The status is asked of the inner
// file system directly, so it is not counted, and errno is put back.
void FaultyFileSystem::note_write(int file) {
  FileStatus st;
  const int error = errno;
  if (inner_.status_of(file, st)) unsynced_.try_emplace({st.device, st.inode}, st.size);
  errno = error;
}

std::vector<FaultyFileSystem::Unsynced> FaultyFileSystem::unsynced() const {
  std::vector<Unsynced> files;
  for (const auto& [id, length] : unsynced_) files.push_back({id.first, id.second, length});
  return files;
}

int FaultyFileSystem::open(const HostPath& path, OpenMode mode) {
  if (!pass("open", path.text())) return -1;
  return inner_.open(path, mode);
}

int FaultyFileSystem::open_folder(const HostPath& path) {
  if (!pass("open_folder", path.text())) return -1;
  return inner_.open_folder(path);
}

int FaultyFileSystem::open_in(int folder, const std::string& name, OpenMode mode) {
  if (!pass("open_in", name)) return -1;
  return inner_.open_in(folder, name, mode);
}

// Counts as one call, however many entries are visited.
bool FaultyFileSystem::read_folder(int folder, const FolderVisitor& visit) {
  if (!pass("read_folder", "")) return false;
  return inner_.read_folder(folder, visit);
}

bool FaultyFileSystem::status(const HostPath& path, bool follow_links, FileStatus& status) {
  // On an injected failure `status` is left untouched, so callers must look at the result first.
  if (!pass("status", path.text())) return false;
  return inner_.status(path, follow_links, status);
}

bool FaultyFileSystem::status_in(int folder, const std::string& name, bool follow_links,
                                 FileStatus& status) {
  if (!pass("status_in", name)) return false;
  return inner_.status_in(folder, name, follow_links, status);
}

bool FaultyFileSystem::status_of(int file, FileStatus& status) {
  if (!pass("status_of", "")) return false;
  return inner_.status_of(file, status);
}

std::int64_t FaultyFileSystem::read(int file, char* data, std::size_t size) {
  if (!pass("read", "")) return -1;
  return inner_.read(file, data, size);
}

std::int64_t FaultyFileSystem::read_at(int file, char* data, std::size_t size,
                                       std::uint64_t offset) {
  if (!pass("read_at", "")) return -1;
  return inner_.read_at(file, data, size, offset);
}

bool FaultyFileSystem::write(int file, std::string_view bytes) {
  if (!pass("write", "")) return false;
  // Must come before the write, while the size is still the old one. A write that then fails stays
  // noted, as part of it may have reached the file.
  note_write(file);
  return inner_.write(file, bytes);
}

bool FaultyFileSystem::write_at(int file, std::string_view bytes, std::uint64_t offset) {
  if (!pass("write_at", "")) return false;
  note_write(file);
  return inner_.write_at(file, bytes, offset);
}

// Makes nothing durable: what was written stays unsynced.
bool FaultyFileSystem::start_sync(int file) {
  if (!pass("start_sync", "")) return false;
  return inner_.start_sync(file);
}

bool FaultyFileSystem::sync(int file) {
  if (!pass("sync", "")) return false;
  // A failed sync keeps the file's entry: its bytes still count as unsynced.
  if (!inner_.sync(file)) return false;
  FileStatus st;
  if (inner_.status_of(file, st)) unsynced_.erase({st.device, st.inode});
  return true;
}

bool FaultyFileSystem::set_permissions(int file, const FileStatus& like) {
  if (!pass("set_permissions", "")) return false;
  return inner_.set_permissions(file, like);
}

bool FaultyFileSystem::close(int file) {
  // A failed close still closes the handle, as the real one does.
  bool passed = pass("close", "");
  // The inner close can change errno, so the injected error is saved here and put back below.
  int error = errno;
  bool closed = inner_.close(file);
  if (!passed) {
    errno = error;
    return false;
  }
  return closed;
}

bool FaultyFileSystem::rename(const HostPath& from, const HostPath& to) {
  // Both paths go into one text, parted by a blank, so a watcher sees "rename old new" as a single
  // call.
  if (!pass("rename", from.text() + " " + to.text())) return false;
  return inner_.rename(from, to);
}

bool FaultyFileSystem::exchange(const HostPath& first, const HostPath& second) {
  if (!pass("exchange", first.text() + " " + second.text())) return false;
  return inner_.exchange(first, second);
}

bool FaultyFileSystem::rename_new(const HostPath& from, const HostPath& to) {
  if (!pass("rename_new", from.text() + " " + to.text())) return false;
  return inner_.rename_new(from, to);
}

bool FaultyFileSystem::remove(const HostPath& path) {
  if (!pass("remove", path.text())) return false;
  return inner_.remove(path);
}

bool FaultyFileSystem::real_path(const HostPath& path, HostPath& real) {
  if (!pass("real_path", path.text())) return false;
  return inner_.real_path(path, real);
}

bool FaultyFileSystem::sync_folder(const HostPath& folder) {
  // Leaves the unsynced list alone; only sync() on a file takes an entry out.
  if (!pass("sync_folder", folder.text())) return false;
  return inner_.sync_folder(folder);
}

bool FaultyFileSystem::make_private_folder(const HostPath& pattern, HostPath& made) {
  if (!pass("make_private_folder", pattern.text())) return false;
  return inner_.make_private_folder(pattern, made);
}

bool FaultyFileSystem::remove_folder(const HostPath& folder) {
  if (!pass("remove_folder", folder.text())) return false;
  return inner_.remove_folder(folder);
}

bool FaultyFileSystem::lock(int file) {
  if (!pass("lock", "")) return false;
  return inner_.lock(file);
}

bool FaultyFileSystem::may_write(const HostPath& path) {
  if (!pass("may_write", path.text())) return false;
  return inner_.may_write(path);
}

bool FaultyFileSystem::may_give(const FileStatus& like) {
  // An injected failure looks like a plain "no" here; only errno tells them apart.
  if (!pass("may_give", "")) return false;
  return inner_.may_give(like);
}

bool FaultyFileSystem::fixed_content(int file, bool& fixed) {
  if (!pass("fixed_content", "")) return false;
  return inner_.fixed_content(file, fixed);
}

// Neither counted nor failed: the result has no value that could report an error, and calling it
// does not shift the numbers of other calls.
std::uint32_t FaultyFileSystem::running_user() {
  return inner_.running_user();
}

}  // namespace dos
