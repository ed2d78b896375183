// The host's file system: the one place that makes POSIX file calls.
#include "files/real_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#ifdef __linux__
#include <linux/fs.h>
#endif
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "process/full_io.h"

namespace dos {

namespace {

// Turns the FileSystem calls into POSIX calls, most of them reporting failure by false or a
// negative handle with the cause left in errno for the caller to read. Paths and folder handles go
// in, handles and FileStatus values come out, and all three status calls fill their result through
// one helper, so identities taken by path and by handle can be compared. The installed file system
// is one pointer shared by the whole process: file_system() reads it and use_file_system() swaps
// it.
int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::read:
      return O_RDONLY | O_NONBLOCK | O_NOCTTY;
    case OpenMode::create:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::append:
      return O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK;
    case OpenMode::update:
      return O_RDWR | O_CREAT;
    case OpenMode::update_empty:
      return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::create_new:
      return O_WRONLY | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

FileKind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::folder;
  if (S_ISLNK(mode)) return FileKind::link;
  return FileKind::other;
}

FileKind kind_of_entry(unsigned char type) {
  switch (type) {
    case DT_REG:
      return FileKind::regular;
    case DT_DIR:
      return FileKind::folder;
    case DT_LNK:
      return FileKind::link;
    case DT_UNKNOWN:
      return FileKind::unknown;
    default:
      return FileKind::other;
  }
}

// Permissions keep the twelve low bits, set-user, set-group and sticky included: a mode of 0100644
// gives 0644. The two nanosecond times are one number each, so 2 s and 5 ns become 2000000005,
// while modified holds whole seconds.
void describe(const struct stat& st, FileStatus& status) {
  status.kind = kind_of_mode(st.st_mode);
  status.size = static_cast<std::uint64_t>(st.st_size);
  status.modified = static_cast<std::int64_t>(st.st_mtime);
  status.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
  status.owner = static_cast<std::uint32_t>(st.st_uid);
  status.group = static_cast<std::uint32_t>(st.st_gid);
  status.device = static_cast<std::uint64_t>(st.st_dev);
  status.inode = static_cast<std::uint64_t>(st.st_ino);
  status.written = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  status.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

}  // namespace

int RealFileSystem::open(const HostPath& path, OpenMode mode) {
  // The mode 0666 counts only when the call creates a file, and the umask cuts it down. O_CLOEXEC
  // keeps the handle out of programs the process starts.
  return ::open(path.c_str(), open_flags(mode) | O_CLOEXEC, 0666);
}

int RealFileSystem::open_folder(const HostPath& path) {
  // An empty path stands for the current folder; POSIX would fail it with ENOENT.
  return ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int RealFileSystem::open_in(int folder, const std::string& name, OpenMode mode) {
  return ::openat(folder, name.c_str(), open_flags(mode) | O_CLOEXEC, 0666);
}

bool RealFileSystem::read_folder(int folder, const FolderVisitor& visit) {
  // The stream gets a handle of its own, so the caller's stays open and is read from the start.
  int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  // Until fdopendir succeeds the handle is still ours to close; afterwards closedir closes it.
  if (!dir) {
    ::close(fd);
    return false;
  }
  struct Closer {
    DIR* dir;
    ~Closer() { closedir(dir); }
  } closer{dir};
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call because the visitor may have left a value in it.
    errno = 0;
    dirent* entry = readdir(dir);
    if (!entry) break;
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The name points into the stream's own entry, which the next readdir may overwrite, so a
    // visitor that wants to keep it must copy it.
    visit({name, kind_of_entry(entry->d_type)});
  }
  return errno == 0;
}

bool RealFileSystem::status(const HostPath& path, bool follow_links, FileStatus& status) {
  struct stat st;
  int result = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (result != 0) return false;
  describe(st, status);
  return true;
}

bool RealFileSystem::status_in(int folder, const std::string& name, bool follow_links,
                               FileStatus& status) {
  struct stat st;
  if (fstatat(folder, name.c_str(), &st, follow_links ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return false;
  describe(st, status);
  return true;
}

bool RealFileSystem::status_of(int file, FileStatus& status) {
  struct stat st;
  if (fstat(file, &st) != 0) return false;
  describe(st, status);
  return true;
}

std::int64_t RealFileSystem::read(int file, char* data, std::size_t size) {
  ssize_t n;
  // A signal that arrives before any byte is read only repeats the call. The result may be shorter
  // than size; 0 is the end of the file.
  do {
    n = ::read(file, data, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

std::int64_t RealFileSystem::read_at(int file, char* data, std::size_t size, std::uint64_t offset) {
  return pread_full(file, data, size, static_cast<off_t>(offset));
}

bool RealFileSystem::write(int file, std::string_view bytes) {
  return write_all(file, bytes);
}

bool RealFileSystem::write_at(int file, std::string_view bytes, std::uint64_t offset) {
  return pwrite_all(file, bytes, static_cast<off_t>(offset));
}

bool RealFileSystem::sync(int file) {
  return fsync(file) == 0;
}

bool RealFileSystem::start_sync(int file) {
#ifdef __linux__
  // Offset 0 with length 0 means the whole file. This starts the writing of dirty pages and does
  // not wait for it, so only sync() can vouch that the content is on the disk.
  return sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
#else
  (void)file;
  return true;
#endif
}

bool RealFileSystem::set_permissions(int file, const FileStatus& like) {
  // The owner and group are kept whole or the call fails: a file that changed hands would lock
  // out the board's own user.
  struct stat st;
  if (fstat(file, &st) != 0) return false;
  if ((st.st_uid != like.owner || st.st_gid != like.group) &&
      fchown(file, like.owner, like.group) != 0)
    return false;
  // The mode comes after the owner because a change of owner can clear the set-user and set-group
  // bits: 04755 set first could end as 0755.
  return fchmod(file, like.permissions) == 0;
}

bool RealFileSystem::close(int file) {
  // Linux has released the handle even when close reports EINTR; a second close could hit a file
  // opened since under the same number.
  return ::close(file) == 0 || errno == EINTR;
}

bool RealFileSystem::rename(const HostPath& from, const HostPath& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RealFileSystem::exchange(const HostPath& first, const HostPath& second) {
  // Both names must exist; they swap in one step, so neither is missing at any moment.
  return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
}

bool RealFileSystem::rename_new(const HostPath& from, const HostPath& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only errors that can mean the flag is not supported go on to the fallback. EEXIST, the answer
  // when the new name is taken, returns false here.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // A file system that cannot refuse in the rename: a second name, which never replaces, then the
  // first name removed.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return unlink(from.c_str()) == 0;
}

bool RealFileSystem::remove(const HostPath& path) {
  return unlink(path.c_str()) == 0;
}

bool RealFileSystem::real_path(const HostPath& path, HostPath& real) {
  // Given a null buffer, realpath allocates the result, which has to go back through free.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  real = HostPath(resolved);
  std::free(resolved);
  return true;
}

bool RealFileSystem::sync_folder(const HostPath& folder) {
  int fd = open_folder(folder);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  // The close may change errno, so the cause of a failed fsync is kept across it.
  int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

bool RealFileSystem::make_private_folder(const HostPath& pattern, HostPath& made) {
  std::string name = pattern.text();
  // mkdtemp writes the chosen name over the six X characters that must end the pattern, hence the
  // local string. The folder is made with mode 0700.
  if (!mkdtemp(name.data())) return false;
  made = HostPath(std::move(name));
  return true;
}

bool RealFileSystem::remove_folder(const HostPath& folder) {
  return rmdir(folder.c_str()) == 0;
}

bool RealFileSystem::lock(int file) {
  int result;
  do {
    // The lock belongs to this opening of the file, so a second opening conflicts with it even
    // within one process. LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting.
    result = flock(file, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool RealFileSystem::may_write(const HostPath& path) {
  // AT_EACCESS asks for the effective user, the one later writes are judged by; the plain check
  // would use the real user.
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool RealFileSystem::may_give(const FileStatus& like) {
  // A privileged user may give a file to anyone; others keep their own files, and only within a
  // group they belong to.
  uid_t user = geteuid();
  if (user == 0) return true;
  // No system call has failed here, yet callers print errno as the cause, so it is set by hand.
  errno = EPERM;
  if (like.owner != user) return false;
  // Checked apart from the list below, since POSIX lets getgroups leave the effective group out.
  if (like.group == getegid()) return true;
  int count = getgroups(0, nullptr);
  if (count < 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  count = getgroups(count, groups.data());
  for (int i = 0; i < count; ++i)
    if (groups[static_cast<std::size_t>(i)] == like.group) return true;
  errno = EPERM;
  return false;
}

namespace {
RealFileSystem g_real;
FileSystem* g_installed = &g_real;
}  // namespace

FileSystem& file_system() {
  return *g_installed;
}

FileSystem* use_file_system(FileSystem* system) {
  FileSystem* old = g_installed;
  g_installed = system ? system : &g_real;
  // The built-in system is returned as null, and null installs it, so passing the result back
  // always restores what was there. An installed system is not owned and must outlive its use.
  return old == &g_real ? nullptr : old;
}

bool RealFileSystem::fixed_content(int file, bool& fixed) {
  fixed = false;
#ifdef FS_IOC_GETFLAGS
  int flags = 0;
  if (ioctl(file, FS_IOC_GETFLAGS, &flags) != 0) {
    // A file system that keeps no such attributes fixes nothing.
    return errno == ENOTTY || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL;
  }
  // Either flag is enough, because a file with one of them cannot be replaced by a rename.
  fixed = (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#else
  (void)file;
#endif
  return true;
}

std::uint32_t RealFileSystem::running_user() {
  return geteuid();
}

}  // namespace dos
